#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/result.hpp"

namespace capsule::platform {

struct ApplicationIdentity {
  std::string name;        // shown by the system (menus, about dialog)
  std::string identifier;  // reverse-DNS; names the program class and the data directories
};

// The toolkit's event loop. Created on the process's main thread, which then
// owns every window, web view and menu; other threads reach it through
// post_to_main_thread() (platform/main_thread.hpp).
class EventLoop {
 public:
  // Fails when the toolkit cannot start, e.g. without a display.
  // Creating it on any other thread than the main thread is fatal.
  static Result<std::unique_ptr<EventLoop>> create(const ApplicationIdentity& identity);

  virtual ~EventLoop() = default;

  // Calls `on_ready` once the loop is running, then runs until quit(). A failure
  // thrown from any callback of the loop is held, stops the loop, and is
  // rethrown here once the loop has ended.
  virtual void run(std::function<void()> on_ready) = 0;
  virtual void quit() = 0;

  // The name the system knows the running application by; empty when it knows none.
  virtual std::string application_name() const = 0;
};

}  // namespace capsule::platform
