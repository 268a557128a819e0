#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "base/result.hpp"

namespace capsule {

// Runs `body` on a new thread whose stack is exactly `stack_size` bytes and
// waits for it. std::thread cannot set a stack size, hence pthreads.
// Fails only when the thread cannot be created; the error names the system's reason.
// `name` is cut to the 15 bytes a thread name can hold.
Result<void> run_on_stack_thread(const std::string& name, std::size_t stack_size,
                                 std::function<void()> body);

}  // namespace capsule
