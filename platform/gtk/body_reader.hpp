#pragma once

#include <cstddef>
#include <functional>

#include <gio/gio.h>

#include "platform/scheme.hpp"

namespace capsule::platform::gtk {

// Reads `stream` (null: an empty body) to its end, never waiting on the main thread:
// what a pollable stream already holds is read at once, the rest by asynchronous reads that
// GIO runs off the main thread. Stops at the first error or once more than `limit` bytes have
// come. `done` is called once, on the main thread: at once when the whole body was there. A
// non-empty body has at least `room_after` bytes of capacity past its end.
void read_body_async(GInputStream* stream, std::size_t limit, std::size_t room_after,
                     std::function<void(BodyOutcome)> done);

}  // namespace capsule::platform::gtk
