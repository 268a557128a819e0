/*
 * Reduces the finished asynchronous call of a page script to a yes or no.
 */
#include "platform/gtk/dispatched_events.hpp"

#include "platform/gtk/gobject.hpp"

namespace capsule::platform::gtk {

bool left_uncancelled(GObject* view, GAsyncResult* result) {
  GError* raw_error = nullptr;
  auto value = GObjectRef<JSCValue>::adopt(webkit_web_view_call_async_javascript_function_finish(
      WEBKIT_WEB_VIEW(view), result, &raw_error));
  const GErrorPtr error(raw_error);
  // A failed call gives a null value and counts as cancelled, as does any non-boolean result.
  return value && jsc_value_is_boolean(value.get()) && jsc_value_to_boolean(value.get());
}

}  // namespace capsule::platform::gtk
