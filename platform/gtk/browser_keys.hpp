#pragma once

#include <optional>

#include "platform/gtk/compat.hpp"
#include "platform/gtk/gobject.hpp"
#include "platform/gtk/reserved_keys.hpp"

namespace capsule::platform::gtk {

// The keys of a window: F5 and Ctrl+R reload, Ctrl+Shift+R and Ctrl+F5 reload bypassing the
// cache, Escape leaves full screen, Ctrl+plus (or Ctrl+=) and Ctrl+minus zoom in and out, and
// Ctrl+0 goes back to the actual size, on the keypad too; Ctrl+F opens the find bar, F3 and
// Ctrl+G find the next match, with Shift the previous. They are accelerators, so the page sees
// each key first and keeps those it cancels, unless acts_before_the_page says otherwise. (Alt+Left
// and Alt+Right: history_keys.hpp.)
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

// The action that `event` is the key of, if any.
std::optional<BrowserAction> browser_action_of_key(const GdkEventKey& event);

}  // namespace capsule::platform::gtk
