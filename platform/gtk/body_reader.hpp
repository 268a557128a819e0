#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include <gio/gio.h>

#include "platform/scheme.hpp"

namespace capsule::platform::gtk {

struct BodyOutcome {
  std::string body;  // complete when there is no failure, with the spare capacity after it
  std::optional<BodyFailure> failure;
};

// Reads `stream` (null: an empty body) to its end, never waiting on the main thread:
// what a pollable stream already holds is read at once, the rest by asynchronous reads that
// GIO runs off the main thread. Stops at the first error or once more than `limit` bytes have
// come. `done` is called once, on the main thread: at once when the whole body was there. A
// non-empty body has at least `spare` bytes of capacity past its end.
void read_body_async(GInputStream* stream, std::size_t limit, std::size_t spare,
                     std::function<void(BodyOutcome)> done);

}  // namespace capsule::platform::gtk
