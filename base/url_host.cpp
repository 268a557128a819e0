/*
 * Turns the host part of a URL into its canonical text, or into an error. Bracketed input is read
 * into eight 16-bit pieces and printed again, so different spellings of one address end up as the
 * same text. An opaque host is only checked and percent-encoded. Other input is percent-decoded
 * and converted to an ASCII domain, and if its last label looks numeric the whole must then parse
 * as IPv4. The helpers share no state, but the order of these steps matters.
 */
#include "base/url_host.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <utility>

#include "base/idna.hpp"
#include "base/percent_encode.hpp"
#include "base/text.hpp"

namespace capsule {

namespace {

// Negative, so it can't equal an input byte; parse_ipv6 reads those as 0 to 255, a NUL byte
// included.
constexpr int kEnd = -1;

bool is_digit(int c) { return c >= '0' && c <= '9'; }

int hex_value(int c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool is_forbidden_host_code_point(unsigned char c) {
  switch (c) {
    case '\0': case '\t': case '\n': case '\r': case ' ': case '#': case '/': case ':':
    case '<': case '>': case '?': case '@': case '[': case '\\': case ']': case '^': case '|':
      return true;
    default:
      return false;
  }
}

// "%" is refused here but not for opaque hosts: a domain has already been percent-decoded, so a
// "%" still present was itself encoded, as in "%25".
bool is_forbidden_domain_code_point(unsigned char c) {
  return is_forbidden_host_code_point(c) || c < 0x20 || c == '%' || c == 0x7F;
}

template <class Predicate>
bool contains_any(std::string_view text, Predicate predicate) {
  for (const char c : text) {
    if (predicate(static_cast<unsigned char>(c))) return true;
  }
  return false;
}

using Ipv6Address = std::array<std::uint16_t, 8>;

// `piece` is the next slot to fill and `p` the read position. Unwritten slots stay 0, which the
// expansion of "::" at the end relies on.
std::optional<Ipv6Address> parse_ipv6(std::string_view input) {
  Ipv6Address address{};
  int piece = 0;
  std::optional<int> compress;
  std::size_t p = 0;
  const auto at = [&](std::size_t i) -> int {
    return i < input.size() ? static_cast<unsigned char>(input[i]) : kEnd;
  };
  if (at(p) == ':') {
    if (at(p + 1) != ':') return std::nullopt;
    p += 2;
    // The "::" uses up one slot, so it stands for at least one zero piece; `compress` is the slot
    // just after it.
    compress = ++piece;
  }
  while (at(p) != kEnd) {
    if (piece == 8) return std::nullopt;
    if (at(p) == ':') {
      if (compress) return std::nullopt;
      ++p;
      compress = ++piece;
      continue;
    }
    unsigned value = 0;
    std::size_t length = 0;
    while (length < 4 && hex_value(at(p)) >= 0) {
      value = value * 16 + static_cast<unsigned>(hex_value(at(p)));
      ++p;
      ++length;
    }
    if (at(p) == '.') {
      // An embedded IPv4 address fills the last two pieces.
      if (length == 0 || piece > 6) return std::nullopt;
      // The digits were read as hexadecimal, so go back and read them again as decimal.
      p -= length;
      int numbers_seen = 0;
      while (at(p) != kEnd) {
        if (numbers_seen > 0) {
          if (at(p) != '.' || numbers_seen == 4) return std::nullopt;
          ++p;
        }
        if (!is_digit(at(p))) return std::nullopt;
        std::optional<unsigned> number;
        while (is_digit(at(p))) {
          const auto digit = static_cast<unsigned>(at(p) - '0');
          // Refuses leading zeros: "0" passes, but "01" fails on reaching the "1".
          if (number == 0u) return std::nullopt;
          number = number ? *number * 10 + digit : digit;
          if (*number > 255) return std::nullopt;
          ++p;
        }
        // Two decimal numbers share one piece: 192 and 168 give 192 * 256 + 168 = 0xC0A8.
        address[piece] = static_cast<std::uint16_t>(address[piece] * 0x100 + *number);
        ++numbers_seen;
        if (numbers_seen == 2 || numbers_seen == 4) ++piece;
      }
      if (numbers_seen != 4) return std::nullopt;
      break;
    }
    if (at(p) == ':') {
      ++p;
      // A single colon can't end the address: "1:" fails, while in "1::" another colon follows and
      // the loop goes on.
      if (at(p) == kEnd) return std::nullopt;
    } else if (at(p) != kEnd) {
      return std::nullopt;
    }
    address[piece++] = static_cast<std::uint16_t>(value);
  }
  if (compress) {
    // Moves the pieces read after "::" to the end, last one first, leaving zeros in the gap.
    // "1::2:3" has 2 and 3 in slots 2 and 3 with `compress` 2, so two swaps put them in slots 6
    // and 7.
    int swaps = piece - *compress;
    for (piece = 7; piece != 0 && swaps > 0; --piece, --swaps) {
      std::swap(address[piece], address[*compress + swaps - 1]);
    }
  } else if (piece != 8) {
    return std::nullopt;
  }
  return address;
}

void append_hex(std::string& out, unsigned value) {
  char digits[8];
  const auto end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
  out.append(digits, end);
}

void append_decimal(std::string& out, unsigned value) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

// Compresses the first longest run of two or more zero pieces.
std::string serialize_ipv6(const Ipv6Address& address) {
  int compress = -1;
  // Starting at 1 leaves a lone zero piece uncompressed, and the strict comparison below keeps the
  // first of equally long runs.
  int compress_length = 1;
  for (int i = 0; i < 8;) {
    int end = i;
    while (end < 8 && address[end] == 0) ++end;
    if (end - i > compress_length) {
      compress = i;
      compress_length = end - i;
    }
    i = end == i ? i + 1 : end;
  }
  std::string out = "[";
  for (int i = 0; i < 8; ++i) {
    if (i == compress) {
      // The piece before the run has already written one colon, so only a run at the very start
      // needs both.
      out += i == 0 ? "::" : ":";
      i += compress_length - 1;
      continue;
    }
    append_hex(out, address[i]);
    if (i != 7) out += ':';
  }
  out += ']';
  return out;
}

constexpr std::uint64_t kBeyondIpv4 = std::uint64_t{1} << 32;

// Decimal, "0x" hexadecimal or "0" octal; values beyond 32 bits are clamped, as they fail
// the same way.
std::optional<std::uint64_t> parse_ipv4_number(std::string_view input) {
  if (input.empty()) return std::nullopt;
  int radix = 10;
  if (input.size() >= 2 && input[0] == '0' && (input[1] == 'x' || input[1] == 'X')) {
    input.remove_prefix(2);
    radix = 16;
  } else if (input.size() >= 2 && input[0] == '0') {
    input.remove_prefix(1);
    radix = 8;
  }
  // With nothing left after the prefix the value stays 0, so "0x" reads as zero.
  std::uint64_t value = 0;
  for (const char c : input) {
    const int digit = hex_value(static_cast<unsigned char>(c));
    if (digit < 0 || digit >= radix) return std::nullopt;
    value = std::min(value * static_cast<unsigned>(radix) + static_cast<unsigned>(digit),
                     kBeyondIpv4);
  }
  return value;
}

bool ends_in_a_number(std::string_view domain) {
  if (domain.ends_with('.')) domain.remove_suffix(1);
  const std::size_t dot = domain.rfind('.');
  const std::string_view last = dot == std::string_view::npos ? domain : domain.substr(dot + 1);
  if (!last.empty() && !contains_any(last, [](unsigned char c) { return !is_digit(c); })) {
    return true;
  }
  return parse_ipv4_number(last).has_value();
}

Result<std::string> parse_ipv4(std::string_view domain) {
  const auto failure = [&] {
    return make_error("invalid IPv4 address \"" + std::string(domain) + "\"");
  };
  std::array<std::uint64_t, 4> numbers{};
  std::size_t count = 0;
  std::string_view rest = domain;
  if (rest.size() > 1 && rest.ends_with('.')) rest.remove_suffix(1);
  for (;;) {
    const std::size_t dot = rest.find('.');
    // Checked before the write below, so a fifth part fails rather than overrunning the array.
    if (count == numbers.size()) return failure();
    const auto number = parse_ipv4_number(rest.substr(0, dot));
    if (!number) return failure();
    numbers[count++] = *number;
    if (dot == std::string_view::npos) break;
    rest.remove_prefix(dot + 1);
  }
  // The last number fills all bytes the earlier ones leave. "1.2.3" has three parts, so its last
  // may go up to 65535, and the result is 1.2.0.3.
  std::uint64_t address = numbers[count - 1];
  if (address >= (std::uint64_t{1} << (8 * (5 - count)))) return failure();
  for (std::size_t i = 0; i + 1 < count; ++i) {
    if (numbers[i] > 255) return failure();
    address += numbers[i] << (8 * (3 - i));
  }
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) {
    append_decimal(out, static_cast<unsigned>((address >> shift) & 0xFF));
    if (shift != 0) out += '.';
  }
  return out;
}

Result<std::string> parse_opaque_host(std::string_view input) {
  if (contains_any(input, is_forbidden_host_code_point)) {
    return make_error("host \"" + std::string(input) + "\" contains a forbidden code point");
  }
  std::string out;
  append_percent_encoded(out, input, PercentEncodeSet::kC0Control);
  return out;
}

}  // namespace

Result<std::string> parse_url_host(std::string_view input, bool opaque) {
  if (input.starts_with('[')) {
    if (input.size() < 2 || !input.ends_with(']')) {
      return make_error("IPv6 address \"" + std::string(input) + "\" is not closed by \"]\"");
    }
    const auto address = parse_ipv6(input.substr(1, input.size() - 2));
    if (!address) return make_error("invalid IPv6 address \"" + std::string(input) + "\"");
    return serialize_ipv6(*address);
  }
  if (opaque) return parse_opaque_host(input);
  auto domain = domain_to_ascii(utf8_lossy(percent_decode(input)));
  if (!domain.ok()) return domain;
  // Has to follow the decoding, so that an encoded delimiter such as "%2F" is caught as well.
  if (contains_any(domain.value(), is_forbidden_domain_code_point)) {
    return make_error("host \"" + domain.value() + "\" contains a forbidden code point");
  }
  if (ends_in_a_number(domain.value())) return parse_ipv4(domain.value());
  return domain;
}

}  // namespace capsule
