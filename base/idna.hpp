#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"

namespace capsule {

// The URL Standard's domain to ASCII, not strict, of a UTF-8 domain: UTS #46 ToASCII,
// nontransitional, with CheckBidi and CheckJoiners but without STD3 rules, hyphen checks or
// DNS length limits. Labels may be empty. The result is lower case; it may still hold code
// points that a host forbids, which the host parser checks.
Result<std::string> domain_to_ascii(std::string_view domain);

}  // namespace capsule
