#pragma once

#include <optional>

#include "platform/geometry.hpp"

namespace capsule::platform {

struct Monitor {
  Rect geometry;   // logical, origin at the top-left of the primary monitor's screen
  Rect work_area;  // the part not covered by panels and docks
  int scale_factor = 1;
};

// The monitor the system calls primary, or the first one. Main thread only.
std::optional<Monitor> primary_monitor();

}  // namespace capsule::platform
