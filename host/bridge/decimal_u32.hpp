#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace capsule::host::bridge {

// A decimal unsigned 32-bit number: an optional "+", then at least one digit,
// nothing else, no overflow. "+7" is 7; "+", "-1", " 7" and 4294967296 are not numbers.
constexpr std::optional<std::uint32_t> parse_decimal_u32(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > UINT32_MAX) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

}  // namespace capsule::host::bridge
