#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"

namespace capsule {

// The URL Standard's domain to ASCII (UTS #46 ToASCII, non-transitional, without STD3 rules,
// hyphen checks or DNS length limits) of a UTF-8 domain. The result is lower case; it may
// still hold code points that a host forbids, which the host parser checks.
//
// Labels with a non-ASCII code point go through libidn2, which is stricter than UTS #46 in
// three ways: it judges code points by IDNA2008, so symbols such as emoji are refused; it keeps
// its hyphen rules (no leading, trailing or "--" at positions 3 and 4); and it refuses labels
// whose A-label is longer than 63 bytes. Pure-ASCII labels avoid all three, except that an
// "xn--" label is decoded and judged by libidn2 too.
Result<std::string> domain_to_ascii(std::string_view domain);

}  // namespace capsule
