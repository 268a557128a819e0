#include "host/recovery/retry_delay.hpp"

namespace capsule::host {

std::chrono::seconds retry_delay(unsigned failures) {
  // 2^6 = 64 s is past the limit already; larger shifts would overflow.
  if (failures >= 6) return kLongestRetryDelay;
  const std::chrono::seconds doubled{1LL << (failures == 0 ? 1 : failures)};
  return doubled < kLongestRetryDelay ? doubled : kLongestRetryDelay;
}

}  // namespace capsule::host
