#pragma once

#include <string>

#include "base/result.hpp"
#include "plugin_api/invoke_request.hpp"

namespace capsule::host::bridge {

// Turns a message of the script-message transport into a call from `caller`. The error text is
// what the page's console is told. The message is parsed once: its fields are read from its
// document, and the call carries that document, its payload the call's JSON.
Result<plugin_api::InvokeRequest> parse_script_message(const std::string& message, Url caller);

}  // namespace capsule::host::bridge
