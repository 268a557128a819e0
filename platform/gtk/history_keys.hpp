#pragma once

#include "platform/gtk/compat.hpp"

namespace capsule::platform::gtk {

// Alt+Left and Alt+Right go back and forward in the page's history once the page has seen
// them. The engine takes every arrow key for scrolling, so these never come back unhandled as
// other keys do: the page gets them as keydown events of its own instead, and a keydown it
// does not cancel walks the history. Returns whether the key was one of them, and so taken.
gboolean route_history_key(WebKitWebView* view, const GdkEventKey* event);

}  // namespace capsule::platform::gtk
