#pragma once

#include <string_view>

#include "base/http.hpp"
#include "base/result.hpp"
#include "plugin_api/invoke_request.hpp"

namespace capsule::bridge {

// The command name carried by an ipc scheme URL ("ipc://localhost/<encoded
// name>"): the path without its leading "/", percent-decoded, non-UTF-8 bytes
// replaced. A bare path ("/<encoded name>") is accepted too.
std::string command_from_url(std::string_view url);

// Turns a POST of the ipc scheme into a call. The error text is the reason the
// page is told; the first failing rule decides it.
Result<InvokeRequest> parse_scheme_request(HttpRequest request);

}  // namespace capsule::bridge
