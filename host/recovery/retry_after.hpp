#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace capsule::host {

// The wait a Retry-After header asks for, as of `now`: its delay in seconds, or the time until
// its HTTP date (in any of the three forms HTTP has had), and no wait for a date past. Nothing
// for a value that is neither.
std::optional<std::chrono::seconds> retry_after(std::string_view value,
                                                std::chrono::system_clock::time_point now);

// How long to wait before asking again a service that answered it is unavailable, after
// `failures` such answers in a row: the wait it asked for, no shorter than the schedule's first
// and no longer than its last step, or else the schedule's (retry_delay.hpp).
std::chrono::seconds unavailable_retry_delay(unsigned failures,
                                             std::optional<std::chrono::seconds> asked);

}  // namespace capsule::host
