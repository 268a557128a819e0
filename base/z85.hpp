#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "base/result.hpp"

namespace capsule {

// Z85 (ZeroMQ RFC 32): every 4 bytes, read most significant first, become 5
// characters. The input length must be a multiple of 4; Z85 has no padding.
Result<std::string> z85_encode(std::span<const std::byte> bytes);

}  // namespace capsule
