#include "platform/gtk/key_routing.hpp"

#include "platform/gtk/history_keys.hpp"

namespace capsule::platform::gtk {

gboolean route_keys_to_the_page_first(GtkWindow* window, GdkEventKey* event) {
  GtkWidget* focus = gtk_window_get_focus(window);
  if (!focus || !WEBKIT_IS_WEB_VIEW(focus)) return FALSE;
  if (route_history_key(WEBKIT_WEB_VIEW(focus), event)) return TRUE;
  if (!gtk_window_propagate_key_event(window, event)) gtk_window_activate_key(window, event);
  // Always taken: GTK would otherwise propagate the key again, and the web view hand it back
  // here, for ever.
  return TRUE;
}

}  // namespace capsule::platform::gtk
