#pragma once

#include <optional>
#include <string>

#include "platform/geometry.hpp"

// Xlib's connection, declared as Xlib declares it.
struct _XDisplay;

namespace capsule::appkit_test {

// What the X server itself knows of a top-level window, on a connection of the test's own: the
// outside view of what the backend asked GNUstep for.
struct X11Window {
  unsigned long id = 0;
  platform::Rect geometry;  // from the root window's top-left corner
  bool viewable = false;
  std::optional<platform::LogicalSize> min_size;  // from the size hints
};

class X11Probe {
 public:
  X11Probe();
  ~X11Probe();
  X11Probe(const X11Probe&) = delete;
  X11Probe& operator=(const X11Probe&) = delete;

  // The window whose title (_NET_WM_NAME, in UTF-8) is `title`.
  std::optional<X11Window> find(const std::string& title);
  // What a window manager does when the user drags the frame's corner.
  void resize(unsigned long window, int width, int height);
  // What a window manager sends when the user clicks the close button.
  void request_close(unsigned long window);

 private:
  _XDisplay* display_;
};

}  // namespace capsule::appkit_test
