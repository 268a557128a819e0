#pragma once

#include <functional>

namespace capsule::platform::gtk {

// The one way to reach the loop thread: always deferred to a later turn, safe
// from any thread. A failure thrown by `task` is held like any callback's.
void post_to_main(std::function<void()> task);

// The loop always runs on the process's main thread.
bool on_main_thread();

}  // namespace capsule::platform::gtk
