/*
 * Turns Alt+Left and Alt+Right into a script call in the page; the script's result goes to
 * walk_history_unless_cancelled, which moves the history.
 */
#include "platform/gtk/history_keys.hpp"

#include "history_keys_js.hpp"
#include "platform/gtk/gobject.hpp"
#include "platform/gtk/history_walk.hpp"

namespace capsule::platform::gtk {

namespace {
constexpr auto kModifiers = GDK_CONTROL_MASK | GDK_SHIFT_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK;
}  // namespace

gboolean route_history_key(WebKitWebView* view, const GdkEventKey* event) {
  const bool left = event->keyval == GDK_KEY_Left || event->keyval == GDK_KEY_KP_Left;
  const bool right = event->keyval == GDK_KEY_Right || event->keyval == GDK_KEY_KP_Right;
  // The mask drops lock states such as Caps Lock, while a second modifier fails the match:
  // Alt+Shift+Left leaves MOD1 and SHIFT set, which is not MOD1 alone, so the key stays with the
  // caller.
  if ((!left && !right) || (event->state & kModifiers) != GDK_MOD1_MASK) return FALSE;
  GVariantBuilder arguments;
  g_variant_builder_init(&arguments, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&arguments, "{sv}", "key",
                        g_variant_new_string(left ? "ArrowLeft" : "ArrowRight"));
  g_variant_builder_add(&arguments, "{sv}", "code",
                        g_variant_new_string(left ? "ArrowLeft" : "ArrowRight"));
  // The engine takes no booleans as arguments: the flags travel as a bit set.
  g_variant_builder_add(&arguments, "{sv}", "modifiers", g_variant_new_int32(4));
  const auto& body = embedded::history_keys_js;
  webkit_web_view_call_async_javascript_function(
      view, body.data(), static_cast<gssize>(body.size()), g_variant_builder_end(&arguments),
      nullptr, nullptr, nullptr, walk_history_unless_cancelled, GINT_TO_POINTER(right ? 1 : 0));
  // The script answers later, so the key is taken before it is known whether the page cancels it.
  return TRUE;
}

}  // namespace capsule::platform::gtk
