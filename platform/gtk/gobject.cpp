#include "platform/gtk/gobject.hpp"

namespace capsule::platform::gtk {

void SignalConnections::add(gpointer instance, gulong id) {
  auto weak = std::make_unique<GWeakRef>();
  g_weak_ref_init(weak.get(), instance);
  connections_.push_back({std::move(weak), id});
}

void SignalConnections::disconnect_all() {
  for (Connection& connection : connections_) {
    // A disposed instance has dropped its handlers already; a finalized one is null here.
    if (gpointer instance = g_weak_ref_get(connection.instance.get())) {
      if (g_signal_handler_is_connected(instance, connection.id)) {
        g_signal_handler_disconnect(instance, connection.id);
      }
      g_object_unref(instance);
    }
    g_weak_ref_clear(connection.instance.get());
  }
  connections_.clear();
}

}  // namespace capsule::platform::gtk
