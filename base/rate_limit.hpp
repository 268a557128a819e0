#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace capsule {

// Lets the first occurrence through, then at most one per interval. The caller gives the time,
// so the rule is the same under any clock.
class RateLimit {
 public:
  using Clock = std::chrono::steady_clock;

  explicit RateLimit(Clock::duration interval) : interval_(interval) {}

  // Empty: hold this occurrence back. Otherwise it goes through, with the number of those
  // held back since the last one that went through.
  std::optional<std::uint64_t> admit(Clock::time_point now);

 private:
  Clock::duration interval_;
  std::optional<Clock::time_point> last_;
  std::uint64_t held_back_ = 0;
};

}  // namespace capsule
