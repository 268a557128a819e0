#pragma once

#include <vector>

#include "platform/application.hpp"
#include "platform/appkit/compat.hpp"
#include "platform/window.hpp"

namespace capsule::platform {

// What the application holds: its delegate, the targets of the menu's items (menu items do not
// retain their targets) and the live windows. Main thread only.
struct Application::Native {
  Native();
  ~Native();
  Native(const Native&) = delete;
  Native& operator=(const Native&) = delete;

  id<NSApplicationDelegate> delegate = nil;  // retained
  NSMutableArray* menu_targets = nil;        // retained
  std::vector<Window::Native*> windows;      // in the order they were created
};

}  // namespace capsule::platform
