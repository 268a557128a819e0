/*
 * Looks at windows through a separate X connection and plays the window manager's part towards
 * them. A search walks the window tree from the root, compares titles and gathers geometry,
 * visibility and size hints for the first match. The resize and close requests take the id that
 * such a search returned.
 */
#include "tests/appkit/x11_probe.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdexcept>
#include <vector>

namespace capsule::appkit_test {

namespace {

// Gives an empty string when the property is absent or is not 8-bit UTF8_STRING data. The length
// limit counts 32-bit units, so up to 4096 * 4 = 16384 bytes are read.
std::string utf8_title(Display* display, Window window) {
  const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(display, window, name, 0, 4096, False, utf8, &type, &format, &count,
                         &left, &data) == Success &&
      data) {
    if (type == utf8 && format == 8) title.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  return title;
}

// Depth first, each window before its own children, so `find` meets an outer window before those
// nested in it. The whole tree is needed because a window manager may reparent a client window
// into a frame.
void collect(Display* display, Window window, std::vector<Window>& out) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
  for (unsigned int i = 0; i < count; ++i) {
    out.push_back(children[i]);
    collect(display, children[i], out);
  }
  if (children) XFree(children);
}

}  // namespace

X11Probe::X11Probe() : display_(XOpenDisplay(nullptr)) {
  if (!display_) throw std::runtime_error("the test cannot open the X display");
}

X11Probe::~X11Probe() { XCloseDisplay(display_); }

std::optional<X11Window> X11Probe::find(const std::string& title) {
  std::vector<Window> windows;
  collect(display_, DefaultRootWindow(display_), windows);
  for (Window window : windows) {
    if (utf8_title(display_, window) != title) continue;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window, &attributes)) continue;
    int x = 0;
    int y = 0;
    Window child = 0;
    // The attributes' own x and y are relative to the parent, which may be a frame; translating
    // the point (0, 0) gives root coordinates.
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    X11Window found;
    found.id = window;
    found.geometry = {x, y, attributes.width, attributes.height};
    found.viewable = attributes.map_state == IsViewable;
    XSizeHints hints{};
    long supplied = 0;
    if (XGetWMNormalHints(display_, window, &hints, &supplied) && (hints.flags & PMinSize)) {
      found.min_size = platform::LogicalSize{static_cast<double>(hints.min_width),
                                             static_cast<double>(hints.min_height)};
    }
    return found;
  }
  return std::nullopt;
}

void X11Probe::resize(unsigned long window, int width, int height) {
  XResizeWindow(display_, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  // Xlib buffers requests, and no reply is awaited here that would push this one out.
  XFlush(display_);
}

void X11Probe::request_close(unsigned long window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  // Format 32 means the data is read as longs: first the protocol atom, then a timestamp.
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window.
  XSendEvent(display_, window, False, NoEventMask, &event);
  XFlush(display_);
}

}  // namespace capsule::appkit_test
