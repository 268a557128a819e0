#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/http.hpp"
#include "plugin_api/invoke_response.hpp"

namespace capsule::host::bridge {

// Every response of the ipc scheme carries these, or the page cannot read it.
void add_cors_headers(HttpResponse& response);

// A plain-text response of the ipc scheme that no command produced (405, 500).
HttpResponse scheme_text_response(int status, std::string_view text);

// A command's reply on the scheme transport.
HttpResponse scheme_reply(plugin_api::InvokeResponse response);

// A command's reply on the script-message transport: the script that hands the
// result to the page's callback.
std::string fallback_reply_script(const plugin_api::InvokeResponse& response,
                                  std::uint32_t callback, std::uint32_t error);

// JSON text as an argument of an evaluated call. Large objects and arrays go
// through JSON.parse of a string literal, which engines parse faster than a
// literal of the same size.
std::string callback_argument(std::string_view json);

// Bytes as a JSON array of numbers: "[1,2,255]".
std::string bytes_as_json_array(std::string_view bytes);

// "window.__SHELL_INTERNALS__.runCallback(<id>, <argument>)"
std::string run_callback_script(std::uint32_t id, std::string_view argument);

}  // namespace capsule::host::bridge
