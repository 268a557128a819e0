/*
 * Reads JSON values as C++ types, and words a refusal by what was found. Each reader checks the
 * type, and read_u32() the range too, before get(), which would otherwise convert a number
 * silently; describe() supplies the found part of the message.
 */
#include "plugin_api/json_value.hpp"

#include "base/text.hpp"
#include "plugin_api/json_text.hpp"

namespace capsule::bridge::json_value {

using nlohmann::json;

std::string quote(std::string_view text) {
  // Declared outside the branch because `text` may view it until the return.
  std::string lossy;
  if (!is_valid_utf8(text)) {
    lossy = utf8_lossy(text);
    text = lossy;
  }
  return write_json_string(text);
}

std::string describe(const json& value) {
  // Replacing bad bytes keeps the description of a string that is not UTF-8 from throwing.
  const auto lossy = [&] { return value.dump(-1, ' ', false, json::error_handler_t::replace); };
  switch (value.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "boolean `" + lossy() + "`";
    case json::value_t::string: return "string " + lossy();
    case json::value_t::number_float: return "floating point `" + lossy() + "`";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "integer `" + lossy() + "`";
    case json::value_t::array: return "sequence";
    case json::value_t::binary: return "byte array";
    default: return "map";
  }
}

Error invalid_type(const json& value, std::string_view expected) {
  return make_error("invalid type: " + describe(value) + ", expected " + std::string(expected));
}

Result<std::uint32_t> read_u32(const json& value) {
  // True for signed and unsigned integers but not floats, so 7.0 is refused as "floating point
  // `7.0`".
  if (!value.is_number_integer()) return invalid_type(value, "u32");
  // Parsed non-negative numbers are unsigned; numbers built in C++ may be signed.
  const bool in_range = value.is_number_unsigned() ? value.get<std::uint64_t>() <= UINT32_MAX
                                                   : value.get<std::int64_t>() >= 0 &&
                                                         value.get<std::int64_t>() <= UINT32_MAX;
  // 4294967296 and -1 end here; without the check get() would wrap them to 0 and 4294967295.
  if (!in_range) return make_error("invalid value: " + describe(value) + ", expected u32");
  return value.get<std::uint32_t>();
}

Result<std::string> read_string(const json& value) {
  if (!value.is_string()) return invalid_type(value, "a string");
  return value.get<std::string>();
}

}  // namespace capsule::bridge::json_value
