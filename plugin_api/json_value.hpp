#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/result.hpp"

// Typed reads of JSON values whose errors say what was found and what was
// expected, e.g. "invalid type: string \"7\", expected u32".
namespace capsule::bridge::json_value {

// Text as a JSON string (and so a JavaScript string literal); bytes that are
// not UTF-8 become U+FFFD.
std::string quote(std::string_view text);

// "string \"x\"", "integer `-1`", "map", ...
std::string describe(const nlohmann::json& value);

Error invalid_type(const nlohmann::json& value, std::string_view expected);

Result<std::uint32_t> read_u32(const nlohmann::json& value);
Result<std::string> read_string(const nlohmann::json& value);

}  // namespace capsule::bridge::json_value
