#include "base/os_random.hpp"

// getentropy is declared here on glibc and on macOS alike.
#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace capsule {

namespace {
// The most getentropy hands out in one call.
constexpr std::size_t kMostPerCall = 256;
}  // namespace

Result<void> os_random_fill(std::span<std::byte> out) {
  for (std::size_t filled = 0; filled < out.size();) {
    const std::size_t chunk = std::min(kMostPerCall, out.size() - filled);
    if (getentropy(out.data() + filled, chunk) != 0) {
      return make_error(std::string("getentropy failed: ") + std::strerror(errno));
    }
    filled += chunk;
  }
  return {};
}

}  // namespace capsule
