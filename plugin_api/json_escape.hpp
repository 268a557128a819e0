#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/byte_words.hpp"

// The pieces of JSON text that both writers (of nlohmann values and of views) share, in the
// form nlohmann's dump() gives them. Each text is measured first and then written into exactly
// that much room.
namespace capsule::plugin_api::json_escape {

// Whether none of the eight bytes needs an escape: no control character, quote or backslash.
// Bytes of multi-byte characters pass as they are.
constexpr bool escape_free(std::uint64_t word) {
  using namespace byte_words;
  return (below(word, 0x20) | equal_to(word, '"') | equal_to(word, '\\')) == 0;
}

// The character after the backslash of a byte's escape; 'u' for \u00XX, 0 for none.
inline constexpr std::array<char, 256> kEscapes = [] {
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
inline EscapedSize escaped_size(std::string_view text) {
  using byte_words::kWordSize;
  std::size_t size = 0;
  std::uint64_t seen = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (i + kWordSize <= text.size()) {
      const std::uint64_t word = byte_words::load(text.data() + i);
      if (escape_free(word)) {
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

inline std::size_t decimal_digits(std::uint64_t number) {
  std::size_t digits = 1;
  for (; number >= 10; number /= 10) ++digits;
  return digits;
}

inline std::size_t signed_digits(std::int64_t number) {
  return number < 0 ? 1 + decimal_digits(0 - static_cast<std::uint64_t>(number))
                    : decimal_digits(static_cast<std::uint64_t>(number));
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
    size = static_cast<std::size_t>(end - digits.data());
  }

  std::string_view text() const { return {digits.data(), size}; }
};

inline char* put(char* cursor, std::string_view text) {
  std::memcpy(cursor, text.data(), text.size());
  return cursor + text.size();
}

// Writes `text` escaped: runs that need no escape are copied whole.
inline char* put_escaped(char* cursor, std::string_view text) {
  const char* const data = text.data();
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

inline char* put_string(char* cursor, std::string_view text) {
  *cursor++ = '"';
  cursor = put_escaped(cursor, text);
  *cursor++ = '"';
  return cursor;
}

}  // namespace capsule::plugin_api::json_escape
