/*
 * Finishes the page script's call and moves the view's history one step if the result permits.
 */
#include "platform/gtk/history_walk.hpp"

#include "platform/gtk/gobject.hpp"

namespace capsule::platform::gtk {

void walk_history_unless_cancelled(GObject* view, GAsyncResult* result, gpointer forward) {
  GError* raw_error = nullptr;
  auto value = GObjectRef<JSCValue>::adopt(webkit_web_view_call_async_javascript_function_finish(
      WEBKIT_WEB_VIEW(view), result, &raw_error));
  GErrorPtr error(raw_error);
  // A failed call gives no value, and a result that is not a boolean counts as false: the history
  // stays put.
  if (!value || !jsc_value_is_boolean(value.get()) || !jsc_value_to_boolean(value.get())) return;
  if (GPOINTER_TO_INT(forward)) {
    webkit_web_view_go_forward(WEBKIT_WEB_VIEW(view));
  } else {
    webkit_web_view_go_back(WEBKIT_WEB_VIEW(view));
  }
}

}  // namespace capsule::platform::gtk
