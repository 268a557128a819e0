#pragma once

namespace capsule::platform::appkit {

// From the first call on, SIGTERM, SIGINT (Ctrl+C in a terminal) and SIGHUP end the loop as the
// Quit item does, so that the exit duties run and the status is 0. The engine's helpers are the
// system's services, not this process's children: no signal meant for it reaches them.
void quit_on_signals();

}  // namespace capsule::platform::appkit
