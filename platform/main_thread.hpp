#pragma once

#include <functional>

namespace capsule::platform {

// The main thread is the process's first thread, on which the event loop is created and runs.
// It alone touches windows, web views and menus; every other thread reaches them by posting.
bool on_main_thread();

// Thread-safe. `task` runs on the main thread on a later turn of the loop, never inline. A
// failure it throws is held like any callback's: the loop stops and its run rethrows it.
void post_to_main_thread(std::function<void()> task);

}  // namespace capsule::platform
