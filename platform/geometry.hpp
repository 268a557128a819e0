/*
 * Plain value types for rectangles, sizes and positions, zero by default and compared member by
 * member. Physical and logical measures have separate types, so one is not taken for the other
 * unnoticed.
 */
#pragma once

#include <cstdint>

namespace capsule::platform {

// Logical pixels unless a name says physical.
struct Rect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct PhysicalSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  friend bool operator==(const PhysicalSize&, const PhysicalSize&) = default;
};

struct PhysicalPosition {
  // Signed, unlike the physical size, so a position can be negative.
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const PhysicalPosition&, const PhysicalPosition&) = default;
};

struct LogicalSize {
  double width = 0;
  double height = 0;
  // Compares doubles exactly: 0.1 + 0.2 does not equal 0.3.
  friend bool operator==(const LogicalSize&, const LogicalSize&) = default;
};

struct LogicalPosition {
  double x = 0;
  double y = 0;
  friend bool operator==(const LogicalPosition&, const LogicalPosition&) = default;
};

}  // namespace capsule::platform
