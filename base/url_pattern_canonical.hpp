#pragma once

// Canonical forms of the fixed text in each URL pattern component, as the URL parser would
// write it; for base/url_pattern only.

#include <string>
#include <string_view>

#include "base/result.hpp"

namespace capsule::url_pattern {

Result<std::string> canonical_protocol(std::string_view text);
Result<std::string> canonical_userinfo(std::string_view text);
Result<std::string> canonical_hostname(std::string_view text);
Result<std::string> canonical_ipv6_hostname(std::string_view text);
Result<std::string> canonical_port(std::string_view text);
Result<std::string> canonical_pathname(std::string_view text);
Result<std::string> canonical_opaque_pathname(std::string_view text);
Result<std::string> canonical_search(std::string_view text);
Result<std::string> canonical_hash(std::string_view text);

}  // namespace capsule::url_pattern
