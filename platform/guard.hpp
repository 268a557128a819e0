#pragma once

#include <exception>
#include <type_traits>
#include <utility>

namespace capsule::platform {

// C++ exceptions must not unwind through the toolkit's frames (GLib's C, AppKit's
// Objective-C). Every callback entered from the toolkit or the engine runs its body through
// guarded(): the first failure is held and the loop is stopped; Application::run rethrows it
// once the loop has ended. Main thread only.
void hold_failure(std::exception_ptr failure);
std::exception_ptr take_held_failure();

template <class Body>
auto guarded(Body&& body) noexcept {
  using Value = decltype(body());
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    hold_failure(std::current_exception());
    if constexpr (!std::is_void_v<Value>) return Value{};
  }
}

}  // namespace capsule::platform
