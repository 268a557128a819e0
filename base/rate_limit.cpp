/*
 * Measures the interval from the last occurrence let through; those held back do not extend it.
 */
#include "base/rate_limit.hpp"

namespace capsule {

std::optional<std::uint64_t> RateLimit::admit(Clock::time_point now) {
  if (last_ && now - *last_ < interval_) {
    ++held_back_;
    return std::nullopt;
  }
  last_ = now;
  const std::uint64_t held_back = held_back_;
  held_back_ = 0;
  return held_back;
}

}  // namespace capsule
