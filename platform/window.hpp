#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "platform/geometry.hpp"
#include "platform/menu.hpp"

namespace capsule::platform {

enum class Theme { light, dark };

// Called on the loop thread. Sizes are of the content area (the web view).
struct WindowEvents {
  std::function<void(PhysicalSize)> resized;
  // The outer (frame) top-left corner, from the top-left of the primary monitor;
  // reported on every configure, whether or not it changed.
  std::function<void(double x, double y)> moved;
  std::function<void(bool focused)> focus_changed;
  std::function<void(double scale_factor, PhysicalSize)> scale_changed;
  std::function<void(Theme)> theme_changed;
  // Return true to keep the window open.
  std::function<bool()> close_requested;
  std::function<void()> destroyed;
};

struct WindowOptions {
  std::string title;
  LogicalSize content_size;
  std::optional<LogicalSize> min_content_size;
  std::optional<LogicalSize> max_content_size;
  // Top-left corner of the content area; the title bar lies above it.
  std::optional<LogicalPosition> content_position;
  bool resizable = true;
  bool decorations = true;
  bool maximized = false;
  bool fullscreen = false;
  bool always_on_top = false;
  bool skip_taskbar = false;
  std::optional<MenuBar> menu_bar;
  WindowEvents events;
};

class WebView;

// A top-level window holding an optional menu bar above one web view.
// Main thread only.
class Window {
 public:
  static Result<std::unique_ptr<Window>> create(WindowOptions options);

  // Sets the icon of every window created afterwards; the pixels are referenced.
  static void set_default_icon(const std::uint8_t* rgba, int width, int height);

  virtual ~Window() = default;

  virtual void set_title(const std::string& title) = 0;
  virtual std::string title() const = 0;
  // Shows the window, brings it to the front and gives it the keyboard focus.
  virtual void show_and_focus() = 0;
  // As if the user pressed the close button: asks WindowEvents::close_requested first.
  virtual void request_close() = 0;
  // Closes the window without asking; WindowEvents::destroyed follows.
  virtual void close() = 0;
  virtual void minimize() = 0;
  virtual void toggle_maximized() = 0;
  virtual void toggle_fullscreen() = 0;
  virtual void show_about_dialog(const AboutInfo& about) = 0;

  virtual PhysicalSize inner_size() const = 0;
  virtual double scale_factor() const = 0;
};

}  // namespace capsule::platform
