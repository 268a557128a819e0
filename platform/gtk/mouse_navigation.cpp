/*
 * Takes the back and forward mouse buttons away from the engine and gives them to the page as
 * scripted mouse events. Each press or release runs the embedded script with the event's details
 * as named arguments. Only a release carries a completion callback, which may then walk the
 * history, so the page has its say first.
 */
#include "platform/gtk/mouse_navigation.hpp"

#include "mouse_navigation_js.hpp"
#include "platform/gtk/dispatched_events.hpp"
#include "platform/gtk/gobject.hpp"
#include "platform/gtk/history_walk.hpp"

namespace capsule::platform::gtk {

namespace {
constexpr guint kBackButton = 8;
constexpr guint kForwardButton = 9;
}  // namespace

MouseNavigation::MouseNavigation(WebKitWebView* view) : view_(view) {
  // Connected ahead of the engine's handlers, which then never see these buttons.
  signals_.connect<&MouseNavigation::on_button>(view, "button-press-event", this);
  signals_.connect<&MouseNavigation::on_button>(view, "button-release-event", this);
}

gboolean MouseNavigation::on_button(GtkWidget*, GdkEventButton* event) {
  if (event->button != kBackButton && event->button != kForwardButton) return FALSE;
  // Double and triple presses repeat a press already seen; clicks are counted below.
  if (event->type == GDK_2BUTTON_PRESS || event->type == GDK_3BUTTON_PRESS) return TRUE;
  dispatch(event, event->type == GDK_BUTTON_PRESS);
  return TRUE;
}

void MouseNavigation::dispatch(const GdkEventButton* event, bool press) {
  const bool forward = event->button == kForwardButton;
  if (press) {
    gint double_click_ms = 400;
    g_object_get(gtk_settings_get_default(), "gtk-double-click-time", &double_click_ms, nullptr);
    // With a limit of 400 ms, presses of one button at 1000 and 1300 count 1 and 2, and another at
    // 1701 starts again at 1. The unsigned subtraction stays right when the 32-bit event time
    // wraps. A release leaves the count alone and so reports that of its press.
    const bool repeat = event->button == last_button_ &&
                        event->time - last_press_time_ <= static_cast<guint32>(double_click_ms);
    click_count_ = repeat ? click_count_ + 1 : 1;
    last_button_ = event->button;
    last_press_time_ = event->time;
  }
  GVariantBuilder arguments;
  g_variant_builder_init(&arguments, G_VARIANT_TYPE("a{sv}"));
  auto add = [&](const char* name, GVariant* value) {
    g_variant_builder_add(&arguments, "{sv}", name, value);
  };
  add("type", g_variant_new_string(press ? "mousedown" : "mouseup"));
  // The DOM numbers these buttons 3 and 4, and its "buttons" mask gives them the bits 8 and 16.
  add("button", g_variant_new_int32(forward ? 4 : 3));
  add("buttons", g_variant_new_int32(press ? (forward ? 16 : 8) : 0));
  add("x", g_variant_new_double(event->x));
  add("y", g_variant_new_double(event->y));
  add("screenX", g_variant_new_double(event->x_root));
  add("screenY", g_variant_new_double(event->y_root));
  add("detail", g_variant_new_int32(click_count_));
  add("modifiers", g_variant_new_int32(dom_modifiers(event->state)));
  const auto& body = embedded::mouse_navigation_js;
  // The call is asynchronous, so the outcome reaches the callback later; its user data is 1 for
  // forward and 0 for back.
  webkit_web_view_call_async_javascript_function(
      view_, body.data(), static_cast<gssize>(body.size()), g_variant_builder_end(&arguments),
      nullptr, nullptr, nullptr, press ? nullptr : walk_history_unless_cancelled,
      press ? nullptr : GINT_TO_POINTER(forward ? 1 : 0));
}

}  // namespace capsule::platform::gtk
