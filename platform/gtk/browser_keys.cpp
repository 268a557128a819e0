/*
 * Turns key presses into browser actions from one table, used in two ways. The constructor
 * registers each entry as a GTK accelerator on the window, and a press then reaches the handler
 * through on_key. browser_action_of_key instead looks an event up in the same table and carries
 * nothing out, so both ways agree on which key means what.
 */
#include "platform/gtk/browser_keys.hpp"

#include "platform/gtk/key_routing.hpp"

namespace capsule::platform::gtk {

namespace {

struct KeyBinding {
  guint key;
  GdkModifierType modifiers;
  BrowserAction action;
};

constexpr auto kControl = GDK_CONTROL_MASK;
constexpr auto kShift = GDK_SHIFT_MASK;
constexpr auto kControlShift = static_cast<GdkModifierType>(GDK_CONTROL_MASK | GDK_SHIFT_MASK);
constexpr auto kNone = static_cast<GdkModifierType>(0);

// No pair of key and modifiers occurs twice, so the order of entries does not matter. Several keys
// may share one action.
const KeyBinding kBindings[] = {
    {GDK_KEY_F5, kNone, BrowserAction::reload},
    {GDK_KEY_r, kControl, BrowserAction::reload},
    {GDK_KEY_F5, kControl, BrowserAction::reload_bypassing_cache},
    {GDK_KEY_r, kControlShift, BrowserAction::reload_bypassing_cache},
    {GDK_KEY_Escape, kNone, BrowserAction::leave_full_screen},
    {GDK_KEY_plus, kControl, BrowserAction::zoom_in},
    {GDK_KEY_equal, kControl, BrowserAction::zoom_in},
    {GDK_KEY_KP_Add, kControl, BrowserAction::zoom_in},
    {GDK_KEY_minus, kControl, BrowserAction::zoom_out},
    {GDK_KEY_KP_Subtract, kControl, BrowserAction::zoom_out},
    {GDK_KEY_0, kControl, BrowserAction::actual_size},
    {GDK_KEY_KP_0, kControl, BrowserAction::actual_size},
    {GDK_KEY_f, kControl, BrowserAction::find},
    {GDK_KEY_F3, kNone, BrowserAction::find_next},
    {GDK_KEY_g, kControl, BrowserAction::find_next},
    {GDK_KEY_F3, kShift, BrowserAction::find_previous},
    {GDK_KEY_g, kControlShift, BrowserAction::find_previous},
};

struct Target {
  BrowserAction action;
  BrowserKeys::Handler handler;
  gpointer receiver;
};

// The handler's answer goes back to GTK: FALSE leaves the key unhandled.
gboolean on_key(GtkAccelGroup*, GObject*, guint, GdkModifierType, gpointer data) {
  const auto* target = static_cast<const Target*>(data);
  return target->handler(target->action, target->receiver);
}

void free_target(gpointer data, GClosure*) { delete static_cast<Target*>(data); }

}  // namespace

// The window takes its own reference to the group, so the accelerators can outlive this object;
// `receiver` is not owned and must stay valid as long as they can fire.
BrowserKeys::BrowserKeys(GtkWindow* window, Handler handler, gpointer receiver)
    : accelerators_(GObjectRef<GtkAccelGroup>::adopt(gtk_accel_group_new())) {
  for (const KeyBinding& binding : kBindings) {
    // The closure owns its target and goes with the group.
    GClosure* closure = g_cclosure_new(G_CALLBACK(on_key),
                                       new Target{binding.action, handler, receiver}, free_target);
    // The group takes over the closure's floating reference, so there is nothing to unref here.
    gtk_accel_group_connect(accelerators_.get(), binding.key, binding.modifiers,
                            static_cast<GtkAccelFlags>(0), closure);
  }
  gtk_window_add_accel_group(window, accelerators_.get());
}

std::optional<BrowserAction> browser_action_of_key(const GdkEventKey& event) {
  for (const KeyBinding& binding : kBindings) {
    if (is_key(event, binding.key, binding.modifiers)) return binding.action;
  }
  return std::nullopt;
}

}  // namespace capsule::platform::gtk
