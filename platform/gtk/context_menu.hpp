#pragma once

#include "platform/gtk/compat.hpp"

namespace capsule::platform::gtk {

// For a web view's context-menu: takes out the engine's items that cannot work in a window
// that opens no other window and saves nothing (open in a new window, download), and the
// separators they strand. Returns TRUE, showing nothing, when no item is left.
gboolean keep_working_context_items(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*,
                                    WebKitHitTestResult*);

}  // namespace capsule::platform::gtk
