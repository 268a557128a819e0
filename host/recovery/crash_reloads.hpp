#pragma once

#include <chrono>
#include <deque>

namespace capsule::host {

// Reloads of a page whose content process died: at most kLimit within any kWindow, so a page
// that brings its process down each time is not reloaded forever.
class CrashReloads {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr unsigned kLimit = 3;
  static constexpr std::chrono::seconds kWindow{60};

  // Whether the crash at `now` may be answered by a reload; counts the reload if so. Times
  // never go back.
  bool allow(Clock::time_point now);

 private:
  std::deque<Clock::time_point> reloads_;  // within the window, oldest first
};

}  // namespace capsule::host
