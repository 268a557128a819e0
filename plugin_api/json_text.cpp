/*
 * Writes JSON values as text in two passes over the same tree. text_size() measures the exact
 * length and checks each string for UTF-8; put_value() then writes into a string of that size
 * through a bare cursor. The two must agree to the byte for every type, so a change to one needs
 * the matching change in the other. Both passes step over text a word at a time where nothing
 * needs an escape, and share kEscapes for the rest. A value with invalid UTF-8 never reaches the
 * second pass: write_json() gives it to dump().
 */
#include "plugin_api/json_text.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include <simdjson.h>

#include "base/byte_words.hpp"

namespace capsule::bridge {

namespace {

using nlohmann::json;

// Whether none of the eight bytes needs an escape: no control character, quote or backslash.
// Bytes of multi-byte characters pass as they are.
constexpr bool escape_free(std::uint64_t word) {
  using namespace byte_words;
  return (below(word, 0x20) | equal_to(word, '"') | equal_to(word, '\\')) == 0;
}

// The character after the backslash of a byte's escape; 'u' for \u00XX, 0 for none.
constexpr std::array<char, 256> kEscapes = [] {
  std::array<char, 256> table{};
  for (int c = 0; c < 0x20; ++c) table[c] = 'u';
  table['\b'] = 'b';
  table['\t'] = 't';
  table['\n'] = 'n';
  table['\f'] = 'f';
  table['\r'] = 'r';
  table['"'] = '"';
  table['\\'] = '\\';
  return table;
}();

constexpr std::size_t escaped_length(char escape) {
  return escape == 0 ? 1 : escape == 'u' ? 6 : 2;
}

struct EscapedSize {
  std::size_t size;
  bool ascii;
};

// The length of `text` escaped, and whether it is all ASCII.
EscapedSize escaped_size(std::string_view text) {
  using byte_words::kWordSize;
  std::size_t size = 0;
  std::uint64_t seen = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    // A word with an escape in it, or a tail shorter than a word, advances by one byte, and the
    // next word is tried from there. For the ten bytes abcdefgh"i the first word adds 8, the quote
    // 2 and the i 1, giving 11.
    if (i + kWordSize <= text.size()) {
      const std::uint64_t word = byte_words::load(text.data() + i);
      if (escape_free(word)) {
        // Or-ing the bytes together keeps the high bit of any byte that is not ASCII, so a single
        // test after the loop answers for the whole text.
        seen |= word;
        i += kWordSize;
        size += kWordSize;
        continue;
      }
    }
    const auto byte = static_cast<unsigned char>(text[i]);
    seen |= byte;
    size += escaped_length(kEscapes[byte]);
    ++i;
  }
  return {size, byte_words::not_ascii(seen) == 0};
}

bool is_utf8(std::string_view text, const EscapedSize& escaped) {
  // ASCII text is valid UTF-8 already, so the validator runs only for text with higher bytes.
  return escaped.ascii || simdjson::validate_utf8(text.data(), text.size());
}

std::size_t decimal_digits(std::uint64_t number) {
  std::size_t digits = 1;
  for (; number >= 10; number /= 10) ++digits;
  return digits;
}

// nlohmann's own shortest form, so that the text is dump()'s to the digit; "null" for NaN and
// the infinities, as dump() writes them.
struct FloatText {
  std::array<char, 64> digits;
  std::size_t size;

  explicit FloatText(double number) {
    if (!std::isfinite(number)) {
      std::memcpy(digits.data(), "null", 4);
      size = 4;
      return;
    }
    const char* end =
        nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(), number);
    // The buffer gets no terminating NUL; only the first `size` characters are meaningful.
    size = static_cast<std::size_t>(end - digits.data());
  }
};

// The length of the value's text, or nothing when one of its strings is not UTF-8. The text is
// then written into exactly that much room: no growing, no check per character.
std::optional<std::size_t> text_size(const json& value) {
  switch (value.type()) {
    case json::value_t::null: return 4;
    case json::value_t::boolean: return value.get<bool>() ? 4 : 5;
    case json::value_t::number_unsigned: return decimal_digits(value.get<std::uint64_t>());
    case json::value_t::number_integer: {
      const auto number = value.get<std::int64_t>();
      // Negating as unsigned avoids overflow for the lowest value: -9223372036854775808 has 19
      // digits and a sign, so 20.
      return number < 0 ? 1 + decimal_digits(0 - static_cast<std::uint64_t>(number))
                        : decimal_digits(static_cast<std::uint64_t>(number));
    }
    case json::value_t::number_float: return FloatText(value.get<double>()).size;
    case json::value_t::string: {
      const auto& text = value.get_ref<const std::string&>();
      const auto inner = escaped_size(text);
      if (!is_utf8(text, inner)) return std::nullopt;
      return inner.size + 2;
    }
    case json::value_t::array: {
      const auto& elements = value.get_ref<const json::array_t&>();
      // Two brackets and one comma fewer than the elements make 1 + n; [1,2] is 3 plus 2 digits,
      // so 5. An empty array has no comma to subtract and is 2.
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
        // The 3 is the key's two quotes and the colon. {"a":1} measures 2 for braces and commas,
        // then 1 + 3 + 1, giving 7.
        size += key_size.size + 3 + *member_size;
      }
      return size;
    }
    // put_value() writes these with the same dump() call, which keeps the sizes equal.
    default: return value.dump().size();
  }
}

// Checks no bound: the caller must have measured the room beforehand.
char* put(char* cursor, std::string_view text) {
  std::memcpy(cursor, text.data(), text.size());
  return cursor + text.size();
}

char* put_escaped(char* cursor, std::string_view text) {
  const char* const data = text.data();
  // Start of the stretch not yet copied. The scan runs ahead of it, and an escape first flushes
  // what lies between: ab"c copies ab, writes \", moves `run` to the c, and the final put() copies
  // that.
  std::size_t run = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (i + byte_words::kWordSize <= text.size() && escape_free(byte_words::load(data + i))) {
      i += byte_words::kWordSize;
      continue;
    }
    const auto byte = static_cast<unsigned char>(data[i]);
    if (const char escape = kEscapes[byte]; escape != 0) {
      cursor = put(cursor, text.substr(run, i - run));
      *cursor++ = '\\';
      *cursor++ = escape;
      if (escape == 'u') {
        static constexpr char kHex[] = "0123456789abcdef";
        *cursor++ = '0';
        *cursor++ = '0';
        *cursor++ = kHex[byte >> 4];
        *cursor++ = kHex[byte & 0xF];
      }
      run = i + 1;
    }
    ++i;
  }
  return put(cursor, text.substr(run));
}

char* put_string(char* cursor, std::string_view text) {
  *cursor++ = '"';
  cursor = put_escaped(cursor, text);
  *cursor++ = '"';
  return cursor;
}

// Writes the text that text_size() measured.
char* put_value(char* cursor, const json& value) {
  switch (value.type()) {
    case json::value_t::null: return put(cursor, "null");
    case json::value_t::boolean: return put(cursor, value.get<bool>() ? "true" : "false");
    case json::value_t::number_unsigned:
      // Twenty characters hold the longest case, 18446744073709551615. It is a limit for to_chars,
      // not the room left; the digits written are those text_size() counted.
      return std::to_chars(cursor, cursor + 20, value.get<std::uint64_t>()).ptr;
    case json::value_t::number_integer:
      return std::to_chars(cursor, cursor + 20, value.get<std::int64_t>()).ptr;
    case json::value_t::number_float: {
      const FloatText text(value.get<double>());
      return put(cursor, std::string_view(text.digits.data(), text.size));
    }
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
  // Some string or key is not UTF-8, so the handler decides: strict makes dump() throw, replace
  // puts U+FFFD in.
  if (!size) return value.dump(-1, ' ', false, handler);
  std::string out(*size, '\0');
  put_value(out.data(), value);
  return out;
}

std::string write_json_string(std::string_view text) {
  // The 2 is for the quotes. Nothing here checks for UTF-8, so the caller has to, as
  // json_value::quote() does.
  std::string out(escaped_size(text).size + 2, '\0');
  put_string(out.data(), text);
  return out;
}

}  // namespace capsule::bridge
