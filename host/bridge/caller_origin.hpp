#pragma once

#include <span>
#include <string>
#include <string_view>

#include "base/url.hpp"

namespace capsule::host::bridge {

// A call is local when its URL has the scheme and domain of `app_url`
// (shell://localhost), or a scheme registered on the web view; else remote.
bool is_local_origin(const Url& url, const Url& app_url,
                     std::span<const std::string> custom_schemes);

// parse_url for the caller URLs of calls: a page sends the same one with each call,
// so the last one parsed on this thread is kept.
Result<Url> parse_caller_url(std::string_view text);

}  // namespace capsule::host::bridge
