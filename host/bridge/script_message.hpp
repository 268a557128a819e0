#pragma once

#include <string_view>

#include "base/result.hpp"
#include "plugin_api/invoke_request.hpp"

namespace capsule::bridge {

// Turns a message of the script-message transport into a call from `caller`.
// The error text is what the page's console is told.
Result<InvokeRequest> parse_script_message(std::string_view message, Url caller);

}  // namespace capsule::bridge
