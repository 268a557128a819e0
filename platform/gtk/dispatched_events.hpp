#pragma once

#include "platform/gtk/compat.hpp"

// What the page scripts that dispatch events of their own to the page (a mouse button, a wheel,
// a key) are given and give back.
namespace capsule::platform::gtk {

// The modifier keys of `state`: the engine takes no booleans as arguments, so the flags travel
// as a bit set (1 Control, 2 Shift, 4 Alt, 8 Meta).
inline gint32 dom_modifiers(guint state) {
  return ((state & GDK_CONTROL_MASK) ? 1 : 0) | ((state & GDK_SHIFT_MASK) ? 2 : 0) |
         ((state & GDK_MOD1_MASK) ? 4 : 0) | ((state & GDK_SUPER_MASK) ? 8 : 0);
}

// For the completion of such a script: whether it returned true, that is whether the page left
// the event uncancelled.
bool left_uncancelled(GObject* view, GAsyncResult* result);

}  // namespace capsule::platform::gtk
