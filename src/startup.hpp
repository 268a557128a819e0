#pragma once

#include "config/context.hpp"

namespace capsule {

// The whole start-up sequence. Never returns: the process ends with the
// application's exit status, or with 101 after a fatal error.
[[noreturn]] void run();

// The same with another context constructor, for tests of the failure paths.
[[noreturn]] void run_with(const config::ContextConstructor& construct_context);

}  // namespace capsule
