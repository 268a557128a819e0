#pragma once

#include <vector>

#include "platform/gtk/compat.hpp"
#include "platform/gtk/gobject.hpp"

namespace capsule::platform::gtk {

// The packaged artwork in the window sizes other than the default 32 px icon, 16 to 256 px,
// rendered from the vector source rather than scaled: docks and window switchers pick the
// size they show. A size that fails to decode is left out.
std::vector<GObjectRef<GdkPixbuf>> packaged_window_icons();

}  // namespace capsule::platform::gtk
