/*
 * Encodes binary data as Z85 text, one independent group of four bytes at a time; empty input
 * gives an empty string.
 */
#include "base/z85.hpp"

#include <array>
#include <cstdint>

namespace capsule {

namespace {
constexpr std::string_view kAlphabet =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";
static_assert(kAlphabet.size() == 85);
}  // namespace

Result<std::string> z85_encode(std::span<const std::byte> bytes) {
  if (bytes.size() % 4 != 0) return make_error("Z85 input length must be a multiple of 4");
  std::string out;
  out.reserve(bytes.size() / 4 * 5);
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < 4; ++k)
      value = (value << 8) | std::to_integer<std::uint32_t>(bytes[i + k]);
    std::array<char, 5> group{};
    // Remainders come out lowest digit first, so the group is filled from the back: bytes 00 00 00
    // 55 make 85, written `00010`.
    for (std::size_t k = 5; k-- > 0;) {
      group[k] = kAlphabet[value % 85];
      value /= 85;
    }
    out.append(group.data(), group.size());
  }
  return out;
}

}  // namespace capsule
