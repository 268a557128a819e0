#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"

namespace capsule {

// The URL Standard's host parser followed by the host serialiser: a domain in its ASCII form,
// a dotted-decimal IPv4 address, a bracketed IPv6 address or, for a URL whose scheme is not
// special (`opaque`), a percent-encoded opaque host.
Result<std::string> parse_url_host(std::string_view input, bool opaque);

}  // namespace capsule
