/*
 * Makes the random key for a launch and compares keys without stopping at the first difference.
 */
#include "host/bridge/invoke_key.hpp"

#include <array>
#include <cstddef>

#include "base/fatal.hpp"
#include "base/os_random.hpp"
#include "base/z85.hpp"

namespace capsule::host::bridge {

std::string make_invoke_key() {
  std::array<std::byte, 16> bytes{};
  if (auto filled = os_random_fill(bytes); !filled) {
    fatal("failed to generate the invoke key: " + filled.error().message);
  }
  // Z85 turns every 4 bytes into 5 characters, so the byte count has to stay a multiple of 4.
  auto key = z85_encode(bytes);
  if (!key) fatal(key.error().message);
  return std::move(*key);
}

bool keys_equal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  }
  return difference == 0;
}

}  // namespace capsule::host::bridge
