#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "plugin_api/json_view.hpp"

// Typed reads of JSON values whose errors say what was found and what was
// expected, e.g. "invalid type: string \"7\", expected u32".
namespace capsule::plugin_api::json_value {

// Text as a JSON string (and so a JavaScript string literal); bytes that are
// not UTF-8 become U+FFFD.
std::string quote(std::string_view text);

// "string \"x\"", "integer `-1`", "map", ...
std::string describe(JsonView value);

Error invalid_type(JsonView value, std::string_view expected);

Result<std::uint32_t> read_u32(JsonView value);
Result<std::string> read_string(JsonView value);

}  // namespace capsule::plugin_api::json_value
