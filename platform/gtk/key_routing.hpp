#pragma once

#include "platform/gtk/compat.hpp"

namespace capsule::platform::gtk {

// GTK runs accelerators before the focused widget; the page must see its keys first, as it
// would on macOS. For a window's key-press-event: when a web view has the focus, the key goes
// to it, and a key the page leaves unhandled comes back from the web view and then reaches the
// menu accelerators. Returns whether the key was taken.
gboolean route_keys_to_the_page_first(GtkWindow* window, GdkEventKey* event);

}  // namespace capsule::platform::gtk
