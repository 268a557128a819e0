/*
 * Holds an exception and ends the main loop, so that the code that ran the loop can rethrow it.
 */
#include "platform/guard.hpp"

#include <mutex>

#include "platform/gtk/compat.hpp"

namespace capsule::platform {

namespace {
std::mutex held_mutex;
std::exception_ptr held;
}  // namespace

void hold_failure(std::exception_ptr failure) {
  {
    std::lock_guard lock(held_mutex);
    // The first failure wins; later ones are dropped until it is taken.
    if (held) return;
    held = std::move(failure);
  }
  if (gtk_main_level() > 0) gtk_main_quit();
}

std::exception_ptr take_held_failure() {
  std::lock_guard lock(held_mutex);
  return std::exchange(held, nullptr);
}

}  // namespace capsule::platform
