#pragma once

#include "platform/gtk/compat.hpp"
#include "platform/gtk/gobject.hpp"

namespace capsule::platform::gtk {

// What the keys a Linux user knows from web browsers do to a window's page.
enum class BrowserAction {
  reload,
  reload_bypassing_cache,
  leave_full_screen,  // only the full screen the user asked for; the page's own is the engine's
  zoom_in,
  zoom_out,
  actual_size,
  find,
  find_next,
  find_previous,
};

// The keys of a window: F5 and Ctrl+R reload, Ctrl+Shift+R and Ctrl+F5 reload bypassing the
// cache, Escape leaves full screen, Ctrl+plus (or Ctrl+=) and Ctrl+minus zoom in and out, and
// Ctrl+0 goes back to the actual size, on the keypad too; Ctrl+F opens the find bar, F3 and
// Ctrl+G find the next match, with Shift the previous. They are accelerators, so the page sees each key first and
// keeps those it cancels. (Alt+Left and Alt+Right: history_keys.hpp.)
class BrowserKeys {
 public:
  // Carries out the action; returns whether the key was taken.
  using Handler = gboolean (*)(BrowserAction, gpointer receiver);

  BrowserKeys(GtkWindow* window, Handler handler, gpointer receiver);
  BrowserKeys(const BrowserKeys&) = delete;
  BrowserKeys& operator=(const BrowserKeys&) = delete;

 private:
  GObjectRef<GtkAccelGroup> accelerators_;
};

}  // namespace capsule::platform::gtk
