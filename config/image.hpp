#pragma once

#include <cstdint>
#include <span>

namespace capsule::config {

// 8-bit RGBA pixels, row by row from the top-left; the bytes are referenced, never copied.
struct Image {
  std::span<const std::uint8_t> rgba;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

}  // namespace capsule::config
