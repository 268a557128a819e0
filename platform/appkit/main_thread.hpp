#pragma once

#include <source_location>

namespace capsule::platform::appkit {

// Records the calling thread as the main thread; fatal unless it is the process's first
// thread. Once, when the application is created.
void claim_main_thread(std::source_location where = std::source_location::current());

// Fatal off the main thread: the first line of every operation on an object only the main
// thread may touch.
void require_main_thread(std::source_location where = std::source_location::current());

}  // namespace capsule::platform::appkit
