/*
 * Reads JSON views into C++ types and words the failures, using describe() to name what was found.
 * A value of the wrong JSON type is an "invalid type", while an integer that does not fit is an
 * "invalid value".
 */
#include "plugin_api/json_value.hpp"

#include "base/text.hpp"
#include "plugin_api/json_text.hpp"

namespace capsule::plugin_api::json_value {

std::string quote(std::string_view text) {
  // Declared outside the branch because `text` may point into it until the string is written.
  std::string lossy;
  if (!is_valid_utf8(text)) {
    lossy = utf8_lossy(text);
    text = lossy;
  }
  return write_json_string(text);
}

std::string describe(JsonView value) {
  switch (value.type()) {
    case JsonView::Type::null: return "null";
    case JsonView::Type::boolean: return "boolean `" + value.to_json() + "`";
    case JsonView::Type::string: return "string " + value.to_json();
    case JsonView::Type::floating: return "floating point `" + value.to_json() + "`";
    case JsonView::Type::integer: return "integer `" + value.to_json() + "`";
    case JsonView::Type::array: return "sequence";
    case JsonView::Type::object: break;
  }
  return "map";
}

Error invalid_type(JsonView value, std::string_view expected) {
  return make_error("invalid type: " + describe(value) + ", expected " + std::string(expected));
}

Result<std::uint32_t> read_u32(JsonView value) {
  if (value.type() != JsonView::Type::integer) return invalid_type(value, "u32");
  const auto number = value.unsigned_integer();
  // unsigned_integer() is empty for a negative number, so -1 fails here just as 4294967296 does;
  // 1.5 has already failed above as an invalid type.
  if (!number || *number > UINT32_MAX) {
    return make_error("invalid value: " + describe(value) + ", expected u32");
  }
  return static_cast<std::uint32_t>(*number);
}

Result<std::string> read_string(JsonView value) {
  const auto text = value.string();
  if (!text) return invalid_type(value, "a string");
  // Copied, so the result may outlive the document.
  return std::string(*text);
}

}  // namespace capsule::plugin_api::json_value
