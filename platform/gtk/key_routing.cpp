#include "platform/gtk/key_routing.hpp"

#include "platform/gtk/history_keys.hpp"

namespace capsule::platform::gtk {

bool is_key(const GdkEventKey& event, guint key, GdkModifierType modifiers) {
  const guint held = event.state & gtk_accelerator_get_default_mod_mask();
  return gdk_keyval_to_lower(event.keyval) == key && held == static_cast<guint>(modifiers);
}

gboolean PageFirstKeys::route(GtkWindow* window, GdkEventKey* event, bool reserved) {
  GtkWidget* focus = gtk_window_get_focus(window);
  if (!focus || !WEBKIT_IS_WEB_VIEW(focus)) return FALSE;
  if (route_history_key(WEBKIT_WEB_VIEW(focus), event)) return TRUE;
  const Key key{event->time, event->keyval, event->hardware_keycode};
  const bool returned = reserved_ && reserved_->time == key.time &&
                        reserved_->keyval == key.keyval &&
                        reserved_->hardware_keycode == key.hardware_keycode;
  if (returned) {
    reserved_.reset();
    // The view passes it on this time, and nothing acts on it.
    gtk_window_propagate_key_event(window, event);
    return TRUE;
  }
  if (reserved) {
    reserved_ = key;
    gtk_window_propagate_key_event(window, event);
    gtk_window_activate_key(window, event);
    return TRUE;
  }
  if (!gtk_window_propagate_key_event(window, event)) gtk_window_activate_key(window, event);
  // Always taken: GTK would otherwise propagate the key again, and the web view hand it back
  // here, for ever.
  return TRUE;
}

}  // namespace capsule::platform::gtk
