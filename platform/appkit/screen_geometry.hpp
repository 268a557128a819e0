#pragma once

#include "platform/geometry.hpp"

// AppKit places windows from the bottom-left corner of the primary screen, y growing upwards;
// the seam measures from its top-left corner, y growing downwards. Plain arithmetic, in points.
namespace capsule::platform::appkit {

// The y of a rectangle's bottom edge in AppKit's coordinates, from the y of its top edge in the
// seam's, or back: the flip is its own inverse.
constexpr double flipped_y(double y, double height, double primary_screen_height) {
  return primary_screen_height - y - height;
}

}  // namespace capsule::platform::appkit
