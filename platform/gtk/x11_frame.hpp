#pragma once

#include <optional>
#include <utility>

#include "platform/gtk/compat.hpp"

namespace capsule::platform::gtk {

// The window manager's frame around a toplevel, in device pixels.
struct FrameExtents {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// _NET_FRAME_EXTENTS of the toplevel as the window manager last set it: none on another
// display server, or while no window manager has framed it. One round trip to the X server.
std::optional<FrameExtents> x11_frame_extents(GdkWindow* native);

// The client area's top-left corner in device pixels, as the X server has it: GDK gives it in
// logical units, whole multiples of the scale factor, so at scale 2 an odd corner came out a
// pixel off and a one-pixel move not at all. None on another display server, or when the
// window is not placed yet. One round trip.
std::optional<std::pair<int, int>> x11_client_corner(GdkWindow* native);

// Whether a property change of the toplevel is one of its frame extents.
bool is_frame_extents_change(const GdkEventProperty* event);

}  // namespace capsule::platform::gtk
