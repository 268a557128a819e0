#pragma once

#include <exception>
#include <type_traits>
#include <utility>

namespace capsule::platform::appkit {

// No C++ exception may unwind through an Objective-C frame. Every method, callback and
// completion handler entered from AppKit or WebKit runs its body through guarded(): the first
// failure is held and the loop is stopped; Application::run rethrows it once the loop has
// ended. Main thread only.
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

}  // namespace capsule::platform::appkit
