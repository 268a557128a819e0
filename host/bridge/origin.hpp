#pragma once

#include <span>
#include <string>

#include "base/url.hpp"
#include "config/permissions/origin.hpp"

namespace capsule::bridge {

// Local: the scheme and domain of `app_url` (shell://localhost), or a scheme
// registered on the web view. Everything else is remote, with its URL.
acl::Origin classify_origin(const Url& url, const Url& app_url,
                            std::span<const std::string> custom_schemes);

}  // namespace capsule::bridge
