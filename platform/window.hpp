#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "platform/geometry.hpp"

namespace capsule::platform {

enum class Theme { light, dark };

// Called on the main thread. Sizes are of the content area (the web view), in device pixels.
struct WindowEvents {
  std::function<void(PhysicalSize)> resized;
  // The outer (frame) top-left corner, from the top-left of the primary monitor;
  // reported on every configure, whether or not it changed.
  std::function<void(double x, double y)> moved;
  std::function<void(bool focused)> focus_changed;
  std::function<void(double scale_factor, PhysicalSize)> scale_changed;
  std::function<void(Theme)> theme_changed;
  // The close button, or the menu's Close Window, once the page agreed to be left: where the
  // backend can ask it, its beforeunload runs first and may have the user asked whether to
  // leave; staying ends the request there. Return true to keep the window open.
  std::function<bool()> close_requested;
  std::function<void()> destroyed;
};

// The room a window takes beyond its content area, in logical pixels: title bar and borders,
// and on GTK the menu bar above the content.
struct WindowFrame {
  LogicalSize total;   // all of it, both sides of each axis together
  LogicalSize before;  // the part left of and above the corner that the window's position places
};

// Where a window's content area goes, its size and the least the user may shrink it to.
struct WindowPlacement {
  LogicalSize content_size;
  std::optional<LogicalSize> min_content_size;
  std::optional<LogicalPosition> content_position;
  friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

struct WindowOptions {
  std::string title;
  LogicalSize content_size;
  std::optional<LogicalSize> min_content_size;
  std::optional<LogicalSize> max_content_size;
  // Top-left corner of the content area; the title bar lies above it.
  std::optional<LogicalPosition> content_position;
  // Present: gives the placement, in place of the three fields above, from the room the
  // window's frame takes. Asked before the window is first shown, with what is known of the
  // frame then, and on X11 once more when the window manager first tells its frame.
  std::function<WindowPlacement(const WindowFrame&)> place;
  bool resizable = true;
  bool decorations = true;
  bool maximized = false;
  bool fullscreen = false;
  bool always_on_top = false;
  bool skip_taskbar = false;
  WindowEvents events;
};

class Application;

// A top-level window of the application holding one web view, on GTK below a menu bar of the
// application's menu. Main thread only: every operation checks that it is called there.
class Window {
 public:
  // The backend's toolkit objects and state; defined by the backend alone.
  struct Native;

  // The window must go before the application.
  static Result<std::unique_ptr<Window>> create(Application& application, WindowOptions options);

  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void set_title(const std::string& title);
  // Shows the window, brings it to the front and gives it the keyboard focus.
  void show_and_focus();
  // Closes the window without asking; WindowEvents::destroyed follows.
  void close();

 private:
  // The web view fills the window's content area through the window's native objects.
  friend class WebView;

  explicit Window(std::unique_ptr<Native> native);

  std::unique_ptr<Native> native_;
};

}  // namespace capsule::platform
