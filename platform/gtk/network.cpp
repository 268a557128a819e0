/*
 * Calls back when the network returns after an absence. GLib may signal a change without the
 * availability having changed, so the last state is kept and compared.
 */
#include "platform/network.hpp"

#include "platform/gtk/gobject.hpp"
#include "platform/gtk/main_thread.hpp"

namespace capsule::platform {

struct NetworkWatch::Native {
  explicit Native(std::function<void()> back) : came_back(std::move(back)) {
    GNetworkMonitor* monitor = g_network_monitor_get_default();
    // The starting state counts: a watch created online does not take the first signal for a
    // return.
    available = g_network_monitor_get_network_available(monitor);
    signals.connect<&Native::on_changed>(monitor, "network-changed", this);
  }

  void on_changed(GNetworkMonitor*, gboolean now_available) {
    const bool was_available = available;
    available = now_available;
    if (now_available && !was_available) came_back();
  }

  std::function<void()> came_back;
  bool available = false;
  // Declared last, so it is destroyed before the callback and the state that on_changed uses.
  gtk::SignalConnections signals;
};

NetworkWatch::NetworkWatch(std::function<void()> came_back) {
  gtk::require_main_thread();
  native_ = std::make_unique<Native>(std::move(came_back));
}

NetworkWatch::~NetworkWatch() { gtk::require_main_thread(); }

}  // namespace capsule::platform
