#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace capsule::host {

// The site that the error page of a failed load of `url` names: the URL's host as the URL has
// it ("example.org"), unless the URL is of the origin of `service_url`, which the page calls
// the service. None too for a URL without a host, or one that does not parse.
std::optional<std::string> failed_site(std::string_view url, std::string_view service_url);

}  // namespace capsule::host
