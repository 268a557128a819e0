#pragma once

#include <optional>
#include <utility>

#include "platform/gtk/compat.hpp"

namespace capsule::platform::gtk {

// The frame's top-left corner in device pixels, as the X server has it; nothing on another
// display server, or when the window is not placed yet.
std::optional<std::pair<int, int>> x11_frame_corner(GdkWindow* native);

}  // namespace capsule::platform::gtk
