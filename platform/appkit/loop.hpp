#pragma once

namespace capsule::platform::appkit {

// Ends -[NSApp run] if it runs: stop: takes effect once the current event has been handled, so
// an application-defined event is posted for the loop to wake on. Main thread only.
void stop_loop();

}  // namespace capsule::platform::appkit
