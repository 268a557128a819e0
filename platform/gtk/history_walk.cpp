/*
 * Steps the view one entry forward or back after the page's script has finished, reading the
 * direction from an integer packed into the user data.
 */
#include "platform/gtk/history_walk.hpp"

#include "platform/gtk/dispatched_events.hpp"

namespace capsule::platform::gtk {

void walk_history_unless_cancelled(GObject* view, GAsyncResult* result, gpointer forward) {
  if (!left_uncancelled(view, result)) return;
  if (GPOINTER_TO_INT(forward)) {
    webkit_web_view_go_forward(WEBKIT_WEB_VIEW(view));
  } else {
    webkit_web_view_go_back(WEBKIT_WEB_VIEW(view));
  }
}

}  // namespace capsule::platform::gtk
