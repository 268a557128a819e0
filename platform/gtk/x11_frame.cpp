/*
 * Asks the X server directly for a toplevel's frame extents and its client corner, and recognises
 * the event that announces new extents. Both queries run inside GDK's error trap, so that an X
 * error, as for a window already gone, gives an empty result instead of ending the program.
 */
#include "platform/gtk/x11_frame.hpp"

#include <X11/Xatom.h>
#include <gdk/gdkx.h>

namespace capsule::platform::gtk {

std::optional<FrameExtents> x11_frame_extents(GdkWindow* native) {
  if (!GDK_IS_X11_WINDOW(native)) return std::nullopt;
  GdkDisplay* gdk_display = gdk_window_get_display(native);
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display);
  const Atom extents = gdk_x11_get_xatom_by_name_for_display(gdk_display, "_NET_FRAME_EXTENTS");
  gdk_x11_display_error_trap_push(gdk_display);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  std::optional<FrameExtents> found;
  if (XGetWindowProperty(display, GDK_WINDOW_XID(native), extents, 0, 4, False, XA_CARDINAL,
                         &type, &format, &count, &remaining, &data) == Success &&
      type == XA_CARDINAL && format == 32 && count == 4) {
    // Left, right, top, bottom; 32-bit items arrive as longs.
    const auto* sides = reinterpret_cast<const long*>(data);
    // The property's order differs from the struct's left, top, right, bottom, hence the indexes
    // 0, 2, 1, 3.
    found = FrameExtents{static_cast<int>(sides[0]), static_cast<int>(sides[2]),
                         static_cast<int>(sides[1]), static_cast<int>(sides[3])};
  }
  if (data) XFree(data);
  // The push above needs its pop on each path, so this comes before the result is looked at.
  if (gdk_x11_display_error_trap_pop(gdk_display) != 0) return std::nullopt;
  return found;
}

std::optional<std::pair<int, int>> x11_client_corner(GdkWindow* native) {
  if (!GDK_IS_X11_WINDOW(native)) return std::nullopt;
  GdkDisplay* gdk_display = gdk_window_get_display(native);
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display);
  const ::Window root = GDK_WINDOW_XID(gdk_screen_get_root_window(gdk_window_get_screen(native)));
  gdk_x11_display_error_trap_push(gdk_display);
  int x = 0;
  int y = 0;
  ::Window child = 0;
  // Translates the client's own origin to the root window, which holds even when the window
  // manager has put the client inside a frame window.
  const bool placed =
      XTranslateCoordinates(display, GDK_WINDOW_XID(native), root, 0, 0, &x, &y, &child);
  if (gdk_x11_display_error_trap_pop(gdk_display) != 0 || !placed) return std::nullopt;
  return std::pair{x, y};
}

bool is_frame_extents_change(const GdkEventProperty* event) {
  return event->atom == gdk_atom_intern_static_string("_NET_FRAME_EXTENTS");
}

}  // namespace capsule::platform::gtk
