#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include <gio/gio.h>

#include "platform/scheme.hpp"

namespace capsule::platform::gtk {

struct BodyOutcome {
  std::string body;  // complete when there is no failure
  std::optional<BodyFailure> failure;
};

// Reads `stream` (null: an empty body) to its end in chunks, each an asynchronous read that
// GIO runs off the main thread, and stops at the first error or once more than `limit` bytes
// have come. `done` is called once, on the main thread's loop.
void read_body_async(GInputStream* stream, std::size_t limit,
                     std::function<void(BodyOutcome)> done);

}  // namespace capsule::platform::gtk
