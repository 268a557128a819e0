/*
 * Rewrites or refuses literal text, one function per URL component, with no state kept between
 * calls. Protocol, hostname and port text is checked character by character and can end in an
 * error, while userinfo, path, query and fragment text is percent-encoded and does not fail. The
 * encoding functions share one loop and differ in the byte set they hand to it; the hierarchical
 * path also resolves dot segments. Empty input is accepted and stays empty.
 */
#include "base/url_pattern_canonical.hpp"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "base/text.hpp"

namespace capsule::url_pattern {

namespace {

bool is_ascii_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// Takes in DEL and the bytes from 0x80 up, so UTF-8 text is escaped byte by byte: `é` (C3 A9)
// becomes `%C3%A9`.
bool in_c0_control_set(unsigned char c) { return c < 0x20 || c > 0x7E; }
bool in_fragment_set(unsigned char c) {
  return in_c0_control_set(c) || std::string_view(" \"<>`").find(c) != std::string_view::npos;
}
bool in_query_set(unsigned char c) {
  return in_c0_control_set(c) || std::string_view(" \"#<>").find(c) != std::string_view::npos;
}
// The query, path and userinfo sets nest, so a character added to one also reaches the wider ones.
// The fragment set stands apart and leaves `#` alone.
bool in_path_set(unsigned char c) {
  return in_query_set(c) || std::string_view("?`{}").find(c) != std::string_view::npos;
}
bool in_userinfo_set(unsigned char c) {
  return in_path_set(c) || std::string_view("/:;=@[\\]^|").find(c) != std::string_view::npos;
}

// `%` is in none of the sets above, so escapes already in the text pass through: `a b%20` becomes
// `a%20b%20`.
std::string percent_encode(std::string_view text, bool (*in_set)(unsigned char)) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\t' || c == '\n' || c == '\r') continue;  // the URL parser drops these
    if (in_set(byte)) {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

bool is_single_dot(std::string_view segment) {
  return segment == "." || ascii_iequals(segment, "%2e");
}
bool is_double_dot(std::string_view segment) {
  return segment == ".." || ascii_iequals(segment, ".%2e") || ascii_iequals(segment, "%2e.") ||
         ascii_iequals(segment, "%2e%2e");
}

}  // namespace

Result<std::string> canonical_protocol(std::string_view text) {
  // Has to come first, because `text[0]` and `substr(1)` need at least one character.
  if (text.empty()) return std::string();
  bool valid = is_ascii_alpha(text[0]);
  for (char c : text.substr(1)) {
    valid = valid && (is_ascii_alpha(c) || is_ascii_digit(c) || c == '+' || c == '-' || c == '.');
  }
  if (!valid) return make_error(fmt::format("`{}` is not a valid protocol", text));
  return ascii_lowercase(text);
}

Result<std::string> canonical_userinfo(std::string_view text) {
  return percent_encode(text, in_userinfo_set);
}

Result<std::string> canonical_hostname(std::string_view text) {
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) return make_error("hostname patterns must be ASCII (use the A-label)");
    // `%` is refused as well, so an escaped host is an error and is not decoded.
    if (byte <= 0x20 || byte == 0x7F || std::string_view("#%/:<>?@[\\]^|").find(c) !=
                                            std::string_view::npos) {
      return make_error(fmt::format("`{}` may not appear in a hostname", c));
    }
  }
  return ascii_lowercase(text);
}

Result<std::string> canonical_ipv6_hostname(std::string_view text) {
  // Looks at characters and not at the shape of an address, so a piece such as `[2001:` passes.
  for (char c : text) {
    const bool hex = is_ascii_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex && c != '[' && c != ']' && c != ':') {
      return make_error(fmt::format("`{}` may not appear in an IPv6 hostname", c));
    }
  }
  return ascii_lowercase(text);
}

Result<std::string> canonical_port(std::string_view text) {
  if (text.empty()) return std::string();
  unsigned long value = 0;
  for (char c : text) {
    if (!is_ascii_digit(c)) return make_error(fmt::format("`{}` is not a valid port", text));
    value = value * 10 + static_cast<unsigned long>(c - '0');
    // Checking after each digit keeps `value` at 655359 or below, so a long digit string cannot
    // overflow. Leading zeros vanish: `0080` gives `80`.
    if (value > 65535) return make_error(fmt::format("port `{}` is out of range", text));
  }
  return std::to_string(value);
}


// Runs the URL parser's path state over the text, dot segments included. Text that does not
// start with "/" is parsed behind a "/-" that is cut off again, so that it stays relative.
Result<std::string> canonical_pathname(std::string_view text) {
  if (text.empty()) return std::string();
  const bool leading_slash = text[0] == '/';
  // The `-` sticks to the first segment and keeps it from counting as a dot segment: `../x` is
  // parsed as `/-../x` and comes back as `../x`.
  const std::string input = leading_slash ? std::string(text) : "/-" + std::string(text);
  std::vector<std::string> path;
  std::size_t start = 1;
  while (true) {
    const std::size_t slash = input.find('/', start);
    const bool last = slash == std::string::npos;
    // Encoding comes before the dot tests because it drops tabs and newlines, which could
    // otherwise hide a `..`.
    const std::string segment = percent_encode(
        std::string_view(input).substr(start, last ? std::string::npos : slash - start),
        in_path_set);
    if (is_double_dot(segment)) {
      if (!path.empty()) path.pop_back();
      // A dot segment at the end leaves an empty segment, which prints as a closing slash:
      // `/a/b/..` gives `/a/`.
      if (last) path.emplace_back();
    } else if (is_single_dot(segment)) {
      if (last) path.emplace_back();
    } else {
      path.push_back(segment);
    }
    if (last) break;
    start = slash + 1;
  }
  std::string pathname;
  for (const std::string& segment : path) pathname += "/" + segment;
  // Relative text such as `a/..` can shrink to a lone `/`; without the `min`, `substr(2)` would
  // throw on it.
  return leading_slash ? pathname : pathname.substr(std::min<std::size_t>(2, pathname.size()));
}

Result<std::string> canonical_opaque_pathname(std::string_view text) {
  return percent_encode(text, in_c0_control_set);
}

Result<std::string> canonical_search(std::string_view text) {
  return percent_encode(text, in_query_set);
}

Result<std::string> canonical_hash(std::string_view text) {
  return percent_encode(text, in_fragment_set);
}

}  // namespace capsule::url_pattern
