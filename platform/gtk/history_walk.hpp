#pragma once

#include "platform/gtk/compat.hpp"

namespace capsule::platform::gtk {

// The completion of a page script that dispatched a back or forward gesture to the page
// (GINT_TO_POINTER(1) for forward): the history moves only when the script returned true,
// that is when the page did not cancel the event.
void walk_history_unless_cancelled(GObject* view, GAsyncResult* result, gpointer forward);

}  // namespace capsule::platform::gtk
