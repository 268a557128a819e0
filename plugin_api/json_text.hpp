#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// JSON text of values in the form nlohmann's dump() gives it (compact, UTF-8 kept as is),
// written faster: runs of text that need no escape are copied whole.
namespace capsule::plugin_api {

// The text dump(-1, ' ', false, handler) gives, and its exceptions for a string that is not
// UTF-8: such a value is handed to dump() itself.
std::string write_json(const nlohmann::json& value, nlohmann::json::error_handler_t handler =
                                                        nlohmann::json::error_handler_t::strict);

// UTF-8 `text` as a JSON string, escaped as dump() escapes it.
std::string write_json_string(std::string_view text);

}  // namespace capsule::plugin_api
