#pragma once

#include <chrono>

namespace capsule::host {

inline constexpr std::chrono::seconds kLongestRetryDelay{60};

// How long to wait before trying a failed load again, after `failures` failures in a row
// (at least one): 2 s, doubling with each failure, at most kLongestRetryDelay.
std::chrono::seconds retry_delay(unsigned failures);

}  // namespace capsule::host
