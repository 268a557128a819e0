#pragma once

#include <optional>
#include <string>

namespace capsule::platform::gtk {

// Whether the engine's web content sandbox can start here. Bubblewrap gives each web process
// namespaces of its own, which a kernel or container may refuse an unprivileged user (no user
// namespaces); the engine would then abort the program as it starts its first web process. The
// trial asks bubblewrap for those namespaces as the engine does. Main thread only.

// Starts the trial, which then runs beside the rest of start-up; once.
void start_web_sandbox_trial();

// Empty when the sandbox can start; else why not, in bubblewrap's own words. Waits for the
// trial, starting it first if need be.
std::optional<std::string> why_no_web_sandbox();

}  // namespace capsule::platform::gtk
