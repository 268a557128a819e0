#pragma once

#include <optional>

#include "platform/gtk/compat.hpp"

namespace capsule::platform::gtk {

// Whether `event` is `key` with exactly `modifiers`, as an accelerator for them takes it.
bool is_key(const GdkEventKey& event, guint key, GdkModifierType modifiers);

// GTK runs accelerators before the focused widget; the page must see its keys first, as it
// would on macOS. For a window's key-press-event: when a web view has the focus, the key goes
// to it, and a key the page leaves unhandled comes back from the web view and then reaches the
// menu accelerators. One per window.
class PageFirstKeys {
 public:
  // `reserved`: the key's accelerator runs at once, right after the page was given the key,
  // whatever the page then does with it. Returns whether the key was taken.
  gboolean route(GtkWindow* window, GdkEventKey* event, bool reserved);

 private:
  struct Key {
    guint32 time;
    guint keyval;
    guint16 hardware_keycode;
  };

  // The last reserved key: if the page leaves it unhandled the web view gives it back, and then
  // its accelerator must not run a second time.
  std::optional<Key> reserved_;
};

}  // namespace capsule::platform::gtk
