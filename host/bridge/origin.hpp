#pragma once

#include <span>
#include <string>

#include "base/url.hpp"

namespace capsule::bridge {

// A call is local when its URL has the scheme and domain of `app_url`
// (shell://localhost), or a scheme registered on the web view; else remote.
bool is_local_origin(const Url& url, const Url& app_url,
                     std::span<const std::string> custom_schemes);

}  // namespace capsule::bridge
