#include "base/rate_limit.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace capsule {
namespace {

using std::chrono::milliseconds;

TEST(RateLimit, FirstThenOnePerIntervalWithTheCountHeldBack) {
  struct Step {
    int at_ms;
    std::optional<std::uint64_t> expected;
  };
  const std::vector<Step> steps = {
      {0, 0},               // the first goes through
      {1, std::nullopt},    // within the interval: held back
      {500, std::nullopt},  //
      {999, std::nullopt},  //
      {1000, 3},            // a full interval after the last one through, with the three
      {1000, std::nullopt},
      {5000, 1},  // a long pause: through at once
      {5001, std::nullopt},
      {6001, 1},
      {6002, std::nullopt},
      {6500, std::nullopt},
      {7000, std::nullopt},  // the interval counts from 6001, not from the first held back
      {7001, 3},
  };
  RateLimit limit(milliseconds(1000));
  const RateLimit::Clock::time_point start{};
  for (const Step& step : steps) {
    EXPECT_EQ(limit.admit(start + milliseconds(step.at_ms)), step.expected) << step.at_ms;
  }
}

TEST(RateLimit, AFloodInOneInstantLetsOneThrough) {
  RateLimit limit(milliseconds(1000));
  const RateLimit::Clock::time_point now{};
  int through = 0;
  for (int i = 0; i < 20000; ++i) through += limit.admit(now).has_value() ? 1 : 0;
  EXPECT_EQ(through, 1);
  EXPECT_EQ(limit.admit(now + milliseconds(1000)), 19999u);
}

}  // namespace
}  // namespace capsule
