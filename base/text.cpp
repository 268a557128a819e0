/*
 * Byte-level text helpers that need no locale. The UTF-8 functions all walk their input with
 * utf8_sequence, whose sign tells well-formed from ill-formed and whose magnitude is at least 1,
 * so their loops always advance. Case folding touches A to Z only, which leaves multi-byte
 * sequences intact.
 */
#include "base/text.hpp"

#include <cstdint>

namespace capsule {

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Length of the well-formed sequence starting at `i`, or the length of the
// maximal ill-formed prefix negated (at least -1).
int utf8_sequence(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
  const std::uint8_t lead = byte(i);
  if (lead < 0x80) return 1;
  int needed = 0;
  // These bounds apply to the first continuation byte only. They are narrowed below to refuse
  // overlong forms (E0, F0), surrogates (ED) and code points above U+10FFFF (F4).
  std::uint8_t lower = 0x80;
  std::uint8_t upper = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 2;
    if (lead == 0xE0) lower = 0xA0;
    if (lead == 0xED) upper = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed = 3;
    if (lead == 0xF0) lower = 0x90;
    if (lead == 0xF4) upper = 0x8F;
  } else {
    return -1;
  }
  int seen = 1;
  for (int k = 0; k < needed; ++k) {
    const std::size_t at = i + 1 + static_cast<std::size_t>(k);
    if (at >= s.size()) return -seen;
    const std::uint8_t next = byte(at);
    // The offending byte is not counted, as it may start a sequence of its own: E2 82 41 gives -2,
    // then 41 is read as "A".
    if (next < lower || next > upper) return -seen;
    lower = 0x80;
    upper = 0xBF;
    ++seen;
  }
  return seen;
}

}  // namespace

std::string percent_decode(std::string_view input) {
  std::string out;
  out.reserve(input.size());
  for (std::size_t i = 0; i < input.size(); ++i) {
    // Both digits must lie inside the input: "%41" passes with 2 < 3 and gives "A", while "%4" is
    // copied as it stands.
    if (input[i] == '%' && i + 2 < input.size()) {
      const int high = hex_value(input[i + 1]);
      const int low = hex_value(input[i + 2]);
      if (high >= 0 && low >= 0) {
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    out.push_back(input[i]);
  }
  return out;
}

bool is_valid_utf8(std::string_view input) {
  for (std::size_t i = 0; i < input.size();) {
    const int length = utf8_sequence(input, i);
    if (length < 0) return false;
    i += static_cast<std::size_t>(length);
  }
  return true;
}

std::string utf8_lossy(std::string_view input) {
  std::string out;
  out.reserve(input.size());
  for (std::size_t i = 0; i < input.size();) {
    const int length = utf8_sequence(input, i);
    if (length > 0) {
      out.append(input.substr(i, static_cast<std::size_t>(length)));
      i += static_cast<std::size_t>(length);
    } else {
      out.append("\xEF\xBF\xBD");
      i += static_cast<std::size_t>(-length);
    }
  }
  return out;
}

// Counts characters, not bytes, and the ellipsis comes on top of `longest`: "abcd" with 3 gives
// "abc…".
std::string shortened(std::string_view text, std::size_t longest) {
  std::size_t end = 0;
  for (std::size_t characters = 0; end < text.size() && characters < longest; ++characters) {
    const int length = utf8_sequence(text, end);
    // An ill-formed prefix advances one byte at a time here, whereas utf8_lossy replaces it whole.
    end += static_cast<std::size_t>(length > 0 ? length : 1);
  }
  if (end == text.size()) return std::string(text);
  return std::string(text.substr(0, end)) + "\u2026";
}

bool ascii_iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}

std::string ascii_lowercase(std::string_view input) {
  std::string out(input);
  for (char& c : out) c = ascii_lower(c);
  return out;
}

}  // namespace capsule
