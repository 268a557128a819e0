#pragma once

#include "platform/gtk/compat.hpp"

namespace capsule::platform::gtk {

// Where the page has not painted yet, `window` shows the page's own background from its first
// frame on: white, or the engine's dark canvas under a dark theme, rather than the X server's
// black and then the theme's grey. The menu bar keeps the theme's colour. Called when the
// window is created, again once it is realized, and when the theme changes.
void paint_page_background(GtkWindow* window, bool dark);

}  // namespace capsule::platform::gtk
