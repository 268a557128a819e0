#pragma once

#include "platform/gtk/compat.hpp"

namespace capsule::platform::gtk {

// For a web view's script-dialog: alert, confirm, prompt and the leave-page question in a modal
// dialog titled with the application's name, where the engine would title it with the page's
// address, and with buttons in the user's language. The page waits for its answer while the main loop runs on. Returns TRUE: handled.
gboolean show_script_dialog(WebKitWebView* view, WebKitScriptDialog* dialog);

}  // namespace capsule::platform::gtk
