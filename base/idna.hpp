#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"

namespace capsule {

// The URL Standard's domain to ASCII (UTS #46 ToASCII, non-transitional, without STD3 rules,
// hyphen checks or DNS length limits) of a UTF-8 domain. The result is lower case; it may
// still hold code points that a host forbids, which the host parser checks.
Result<std::string> domain_to_ascii(std::string_view domain);

}  // namespace capsule
