#include "platform/guard.hpp"

#include "platform/appkit/loop.hpp"

namespace capsule::platform {

namespace {
// Main thread only, like every callback that holds a failure.
std::exception_ptr held;
}  // namespace

void hold_failure(std::exception_ptr failure) {
  if (held) return;
  held = std::move(failure);
  appkit::stop_loop();
}

std::exception_ptr take_held_failure() { return std::exchange(held, nullptr); }

}  // namespace capsule::platform
