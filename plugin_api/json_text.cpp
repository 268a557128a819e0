/*
 * Serialises nlohmann values in two passes over the same tree: text_size() computes the exact
 * length, then put_value() fills a string of that size through a bare cursor. The two must agree
 * byte for byte, because put_value() checks no bounds. UTF-8 is checked only while measuring, and
 * a value that fails goes to dump() with the caller's handler.
 */
#include "plugin_api/json_text.hpp"

#include <charconv>
#include <cstdint>
#include <optional>

#include <simdjson.h>

#include "plugin_api/json_escape.hpp"

namespace capsule::plugin_api {

namespace {

using nlohmann::json;
using namespace json_escape;

// ASCII is valid UTF-8 by definition, so the flag gathered while measuring saves a second scan.
bool is_utf8(std::string_view text, const EscapedSize& escaped) {
  return escaped.ascii || simdjson::validate_utf8(text.data(), text.size());
}

// The length of the value's text, or nothing when one of its strings is not UTF-8. The text is
// then written into exactly that much room: no growing, no check per character.
std::optional<std::size_t> text_size(const json& value) {
  switch (value.type()) {
    case json::value_t::null: return 4;
    case json::value_t::boolean: return value.get<bool>() ? 4 : 5;
    case json::value_t::number_unsigned: return decimal_digits(value.get<std::uint64_t>());
    case json::value_t::number_integer: return signed_digits(value.get<std::int64_t>());
    case json::value_t::number_float: return FloatText(value.get<double>()).size;
    case json::value_t::string: {
      const auto& text = value.get_ref<const std::string&>();
      const auto inner = escaped_size(text);
      if (!is_utf8(text, inner)) return std::nullopt;
      return inner.size + 2;
    }
    case json::value_t::array: {
      const auto& elements = value.get_ref<const json::array_t&>();
      // Two brackets and n - 1 commas come to 1 + n: [1,2,3] takes 4 and its three digits, 7 in
      // all. An empty array has no comma to subtract, hence its own case.
      std::size_t size = elements.empty() ? 2 : 1 + elements.size();
      for (const json& element : elements) {
        const auto element_size = text_size(element);
        if (!element_size) return std::nullopt;
        size += *element_size;
      }
      return size;
    }
    case json::value_t::object: {
      const auto& members = value.get_ref<const json::object_t&>();
      std::size_t size = members.empty() ? 2 : 1 + members.size();
      for (const auto& [key, member] : members) {
        const auto key_size = escaped_size(key);
        const auto member_size = text_size(member);
        if (!is_utf8(key, key_size) || !member_size) return std::nullopt;
        // The 3 is the key's two quotes and the colon: {"a":1} takes 1 + 1 for braces and commas,
        // then 1 + 3 + 1, which is 7.
        size += key_size.size + 3 + *member_size;
      }
      return size;
    }
    default: return value.dump().size();
  }
}

// Writes the text that text_size() measured.
char* put_value(char* cursor, const json& value) {
  switch (value.type()) {
    case json::value_t::null: return put(cursor, "null");
    case json::value_t::boolean: return put(cursor, value.get<bool>() ? "true" : "false");
    case json::value_t::number_unsigned:
      // 20 characters hold the longest 64-bit numbers, 18446744073709551615 and, with its sign,
      // -9223372036854775808.
      return std::to_chars(cursor, cursor + 20, value.get<std::uint64_t>()).ptr;
    case json::value_t::number_integer:
      return std::to_chars(cursor, cursor + 20, value.get<std::int64_t>()).ptr;
    case json::value_t::number_float: return put(cursor, FloatText(value.get<double>()).text());
    case json::value_t::string: return put_string(cursor, value.get_ref<const std::string&>());
    case json::value_t::array: {
      *cursor++ = '[';
      bool first = true;
      for (const json& element : value.get_ref<const json::array_t&>()) {
        if (!first) *cursor++ = ',';
        first = false;
        cursor = put_value(cursor, element);
      }
      *cursor++ = ']';
      return cursor;
    }
    case json::value_t::object: {
      *cursor++ = '{';
      bool first = true;
      for (const auto& [key, member] : value.get_ref<const json::object_t&>()) {
        if (!first) *cursor++ = ',';
        first = false;
        cursor = put_string(cursor, key);
        *cursor++ = ':';
        cursor = put_value(cursor, member);
      }
      *cursor++ = '}';
      return cursor;
    }
    default:
      // Binary values and the parser's discarded marker: rare, and dump()'s form is its own.
      return put(cursor, value.dump());
  }
}

}  // namespace

std::string write_json(const json& value, json::error_handler_t handler) {
  const auto size = text_size(value);
  // No size means a string or key that is not UTF-8; dump() then throws, replaces or ignores, as
  // the handler says.
  if (!size) return value.dump(-1, ' ', false, handler);
  std::string out(*size, '\0');
  put_value(out.data(), value);
  return out;
}

std::string write_json_string(std::string_view text) {
  // Makes no UTF-8 check, unlike write_json(): the caller passes valid text, as quote() does after
  // its own repair.
  std::string out(escaped_size(text).size + 2, '\0');
  put_string(out.data(), text);
  return out;
}

}  // namespace capsule::plugin_api
