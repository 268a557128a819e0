// Built on macOS only; on Linux the compile check (tests/mac_compile) reads it against
// declarations of Apple's Network framework API.
#include "platform/network.hpp"

#import <Network/Network.h>

#include <memory>
#include <optional>
#include <utility>

#include "platform/appkit/main_thread.hpp"
#include "platform/guard.hpp"

namespace capsule::platform {

namespace {

// What the monitor's updates reach. The updates come on the main queue; one already queued
// when the watch goes finds it no longer live.
struct WatchState {
  std::function<void()> came_back;
  std::optional<bool> available;  // unknown until the first update
  bool live = true;
};

}  // namespace

struct NetworkWatch::Native {
  explicit Native(std::function<void()> back)
      : state(std::make_shared<WatchState>()), monitor(nw_path_monitor_create()) {
    state->came_back = std::move(back);
    std::shared_ptr<WatchState> watched = state;
    nw_path_monitor_set_queue(monitor, dispatch_get_main_queue());
    nw_path_monitor_set_update_handler(monitor, ^(nw_path_t path) {
      if (!watched->live) return;
      const bool now = nw_path_get_status(path) == nw_path_status_satisfied;
      const std::optional<bool> before = std::exchange(watched->available, now);
      if (now && before == false) guarded([&] { watched->came_back(); });
    });
    nw_path_monitor_start(monitor);
  }

  ~Native() {
    state->live = false;
    nw_path_monitor_cancel(monitor);
    nw_release(monitor);
  }

  Native(const Native&) = delete;
  Native& operator=(const Native&) = delete;

  std::shared_ptr<WatchState> state;
  nw_path_monitor_t monitor;  // retained
};

NetworkWatch::NetworkWatch(std::function<void()> came_back) {
  appkit::require_main_thread();
  native_ = std::make_unique<Native>(std::move(came_back));
}

NetworkWatch::~NetworkWatch() { appkit::require_main_thread(); }

}  // namespace capsule::platform
