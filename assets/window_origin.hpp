#pragma once

#include <string>

#include "base/url.hpp"

namespace capsule::assets {

// The origin local responses allow (Access-Control-Allow-Origin): that of the web view's start
// URL, "null" for data URLs and URLs without a host.
std::string window_origin(const Url& start_url);

}  // namespace capsule::assets
