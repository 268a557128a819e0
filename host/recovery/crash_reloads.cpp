/*
 * Keeps a sliding window of granted reloads.
 */
#include "host/recovery/crash_reloads.hpp"

namespace capsule::host {

bool CrashReloads::allow(Clock::time_point now) {
  while (!reloads_.empty() && now - reloads_.front() >= kWindow) reloads_.pop_front();
  // Refusals are not recorded: after reloads at 0, 10 and 20 s, a crash at 30 s is refused and one
  // at 60 s allowed.
  if (reloads_.size() >= kLimit) return false;
  reloads_.push_back(now);
  return true;
}

}  // namespace capsule::host
