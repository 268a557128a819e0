#pragma once

#include <optional>

#include "platform/application.hpp"
#include "platform/appkit/compat.hpp"
#include "platform/window.hpp"

@class CapsuleWindow;
@class CapsuleWindowDelegate;

namespace capsule::platform {

// The toolkit objects behind a Window: the window and its delegate, which reports the window's
// events here. Known to the application while it lives. Main thread only.
struct Window::Native {
  Native(Application::Native& owner, WindowOptions window_options);
  ~Native();
  Native(const Native&) = delete;
  Native& operator=(const Native&) = delete;

  // The web view becomes the window's content view.
  void adopt_content(NSView* view);
  void show_and_focus();

  // What the delegate reports.
  bool should_close();
  void will_close();
  void report_resize();
  void report_move();
  void report_focus(bool focused);
  void report_scale();
  void report_theme();

  // The content area in device pixels.
  PhysicalSize content_size() const;

  Application::Native& application;
  WindowOptions options;
  CapsuleWindow* window = nil;             // retained
  CapsuleWindowDelegate* delegate = nil;   // retained
  bool closed = false;
  bool shown = false;
  std::optional<PhysicalSize> last_size;
  std::optional<double> last_scale;
  std::optional<bool> last_dark;
};

}  // namespace capsule::platform
