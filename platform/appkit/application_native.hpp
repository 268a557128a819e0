#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/file_lock.hpp"
#include "platform/application.hpp"
#include "platform/appkit/compat.hpp"
#include "platform/window.hpp"

namespace capsule::platform {

// What the application holds: its delegate, the targets of the menu's items (menu items do not
// retain their targets), the live windows and, once it is the sole copy, the lock on its data
// folder, held until the process ends. Main thread only.
struct Application::Native {
  Native();
  ~Native();
  Native(const Native&) = delete;
  Native& operator=(const Native&) = delete;

  id<NSApplicationDelegate> delegate = nil;  // retained
  NSMutableArray* menu_targets = nil;        // retained
  std::vector<Window::Native*> windows;      // in the order they were created
  std::string identifier;
  std::optional<FileLock> data_lock;
};

}  // namespace capsule::platform
