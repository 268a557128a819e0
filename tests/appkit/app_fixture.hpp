#pragma once

#include <functional>

#include "platform/application.hpp"

namespace capsule::appkit_test {

// The process's one application, created by the test program's main before any test runs.
platform::Application& application();

// Runs the loop, `start` on its first turn, until something quits it.
void run_loop(std::function<void()> start);

// Calls `check` on later turns of the loop until it gives true, then `then`: for what the X
// server shows only once GNUstep has flushed its requests to it.
void once(std::function<bool()> check, std::function<void()> then);

}  // namespace capsule::appkit_test
