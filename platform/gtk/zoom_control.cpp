/*
 * Steps a web view's zoom in whole percent and keeps it in a state file. The constructor applies
 * the kept value before it listens for changes, so restoring does not write the file again. A
 * wheel turn with Control goes to the page through a script first, and its completion zooms unless
 * the page cancelled the event. Changes of level arrive in on_zoom_level, which saves them.
 */
#include "platform/gtk/zoom_control.hpp"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "base/log.hpp"
#include "platform/gtk/dispatched_events.hpp"
#include "platform/page_zoom.hpp"
#include "zoom_wheel_js.hpp"

namespace capsule::platform::gtk {

namespace {

constexpr auto kModifiers = GDK_CONTROL_MASK | GDK_SHIFT_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK;

// How far the page is told a wheel's notch moves.
constexpr double kPixelsPerNotch = 100;

int percent_of(WebKitWebView* view) {
  // Rounded rather than cut: 1.15 * 100 falls just under 115 in a double and would become 114.
  return static_cast<int>(std::lround(webkit_web_view_get_zoom_level(view) * 100));
}

void set_percent(WebKitWebView* view, int percent) {
  webkit_web_view_set_zoom_level(view, percent / 100.0);
}

// The completion of the wheel event's script: `notches` (negative: up) zoom unless the page
// cancelled the event.
void zoom_unless_cancelled(GObject* view, GAsyncResult* result, gpointer notches) {
  if (!left_uncancelled(view, result)) return;
  const int count = GPOINTER_TO_INT(notches);
  for (int i = 0; i < std::abs(count); ++i) {
    change_zoom(WEBKIT_WEB_VIEW(view), count < 0 ? ZoomStep::in : ZoomStep::out);
  }
}

}  // namespace

void change_zoom(WebKitWebView* view, ZoomStep step) {
  set_percent(view, zoomed(percent_of(view), step));
}

ZoomControl::ZoomControl(WebKitWebView* view, std::filesystem::path state_file)
    : view_(view), state_file_(std::move(state_file)), kept_(read_zoom_state(state_file_)) {
  set_percent(view, kept_);
  signals_.connect<&ZoomControl::on_zoom_level>(view, "notify::zoom-level", this);
  // Connected ahead of the engine's handler, which would scroll the page instead.
  signals_.connect<&ZoomControl::on_scroll>(view, "scroll-event", this);
}

gboolean ZoomControl::on_scroll(GtkWidget*, GdkEventScroll* event) {
  // Control must be the only one of the four held: with Shift as well the event is left to the
  // engine, while Caps Lock is outside the mask and does not matter.
  if ((event->state & kModifiers) != GDK_CONTROL_MASK) return FALSE;
  double delta = 0;
  switch (event->direction) {
    case GDK_SCROLL_UP:
      delta = -1;
      break;
    case GDK_SCROLL_DOWN:
      delta = 1;
      break;
    case GDK_SCROLL_SMOOTH:
      delta = event->delta_y;
      break;
    default:
      return FALSE;
  }
  if (delta == 0) return FALSE;
  // Smooth scrolling sends parts of a notch, so the rest is carried over: three turns of 0.4 spend
  // nothing, nothing, then one notch, and leave about 0.2.
  unspent_notches_ += delta;
  const double notches = std::trunc(unspent_notches_);
  unspent_notches_ -= notches;
  GVariantBuilder arguments;
  g_variant_builder_init(&arguments, G_VARIANT_TYPE("a{sv}"));
  auto add = [&](const char* name, GVariant* value) {
    g_variant_builder_add(&arguments, "{sv}", name, value);
  };
  add("x", g_variant_new_double(event->x));
  add("y", g_variant_new_double(event->y));
  add("screenX", g_variant_new_double(event->x_root));
  add("screenY", g_variant_new_double(event->y_root));
  add("deltaY", g_variant_new_double(delta * kPixelsPerNotch));
  add("modifiers", g_variant_new_int32(dom_modifiers(event->state)));
  const auto& body = embedded::zoom_wheel_js;
  // Runs even when no whole notch is spent, as the page still hears of the turn. The count travels
  // inside the user data pointer, so there is nothing to free.
  webkit_web_view_call_async_javascript_function(
      view_, body.data(), static_cast<gssize>(body.size()), g_variant_builder_end(&arguments),
      nullptr, nullptr, nullptr, zoom_unless_cancelled, GINT_TO_POINTER(static_cast<int>(notches)));
  return TRUE;
}

void ZoomControl::on_zoom_level(GObject*, GParamSpec*) {
  const int percent = percent_of(view_);
  if (percent == kept_) return;
  // Updated before the write, so a failed write is logged once and not tried again until the zoom
  // changes.
  kept_ = percent;
  if (!write_zoom_state(state_file_, percent)) {
    log::error("the page zoom could not be kept in {}", state_file_.string());
  }
}

}  // namespace capsule::platform::gtk
