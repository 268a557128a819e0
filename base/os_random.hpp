#pragma once

#include <cstddef>
#include <span>

#include "base/result.hpp"

namespace capsule {

// Fills `out` from the operating system's cryptographic random source. Fails
// with the system's reason when the source cannot deliver.
Result<void> os_random_fill(std::span<std::byte> out);

}  // namespace capsule
