#include "platform/gtk/x11_frame.hpp"

#include <X11/Xatom.h>
#include <gdk/gdkx.h>

namespace capsule::platform::gtk {

// GDK gives the corner in logical units, whole multiples of the scale factor, so at scale 2 an
// odd corner came out a pixel off and a one-pixel move not at all. The X server has it
// exactly: the client's corner less the frame's left and top extents, which is how GDK finds
// it before dividing.
std::optional<std::pair<int, int>> x11_frame_corner(GdkWindow* native) {
  if (!GDK_IS_X11_WINDOW(native)) return std::nullopt;
  GdkDisplay* gdk_display = gdk_window_get_display(native);
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display);
  const ::Window client = GDK_WINDOW_XID(native);
  const ::Window root = GDK_WINDOW_XID(gdk_screen_get_root_window(gdk_window_get_screen(native)));
  gdk_x11_display_error_trap_push(gdk_display);
  int x = 0;
  int y = 0;
  ::Window child = 0;
  const bool placed = XTranslateCoordinates(display, client, root, 0, 0, &x, &y, &child);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  const Atom extents = gdk_x11_get_xatom_by_name_for_display(gdk_display, "_NET_FRAME_EXTENTS");
  if (placed && XGetWindowProperty(display, client, extents, 0, 4, False, XA_CARDINAL, &type,
                                   &format, &count, &remaining, &data) == Success) {
    if (type == XA_CARDINAL && format == 32 && count == 4) {
      // Left, right, top, bottom; 32-bit items arrive as longs.
      const auto* sides = reinterpret_cast<const long*>(data);
      x -= static_cast<int>(sides[0]);
      y -= static_cast<int>(sides[2]);
    }
  }
  if (data) XFree(data);
  if (gdk_x11_display_error_trap_pop(gdk_display) != 0 || !placed) return std::nullopt;
  return std::pair{x, y};
}

}  // namespace capsule::platform::gtk
