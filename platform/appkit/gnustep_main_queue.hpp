#pragma once

// GNUstep only. Its -performSelectorOnMainThread: from the main thread itself waits for the next
// event or timer to wake the loop, which may be half a minute away; this queue wakes the main
// run loop through a pipe that the loop watches, from any thread, and needs no Foundation on
// the posting thread.
namespace capsule::platform::appkit {

// Watches the pipe in the main run loop's modes. Once, on the main thread, before the loop
// runs; tasks posted earlier wait for it.
void watch_main_queue();

// Thread-safe. `run(context)` runs on the main thread on a later turn of the loop, in the
// order of posting.
void post_to_main_queue(void* context, void (*run)(void*));

}  // namespace capsule::platform::appkit
