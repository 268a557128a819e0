#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"
#include "plugin_api/invoke_request.hpp"

namespace capsule::bridge {

// Turns a message of the script-message transport into a call from `caller`.
// The error text is what the page's console is told.
// A message as the page's bridge sends it is checked and its fields read without reading the
// payload: the call keeps the message as unread JSON text, its payload member to be read. Any
// other goes to read_script_message.
Result<InvokeRequest> parse_script_message(std::string message, Url caller);

// The same, with the whole message read into a json value first: the same call (its payload
// read) or the same error as parse_script_message.
Result<InvokeRequest> read_script_message(std::string_view message, Url caller);

}  // namespace capsule::bridge
