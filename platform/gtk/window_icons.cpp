/*
 * Decodes the PNG images embedded in the program into pixbufs, from the smallest size to the
 * largest. Each goes through a loader of its own, so one that fails does not affect the others.
 */
#include "platform/gtk/window_icons.hpp"

#include <string_view>

#include "window_icon_128.hpp"
#include "window_icon_16.hpp"
#include "window_icon_24.hpp"
#include "window_icon_256.hpp"
#include "window_icon_48.hpp"
#include "window_icon_64.hpp"

namespace capsule::platform::gtk {

namespace {

GObjectRef<GdkPixbuf> decoded(std::string_view png) {
  auto loader = GObjectRef<GdkPixbufLoader>::adopt(gdk_pixbuf_loader_new_with_type("png", nullptr));
  if (!loader) return {};
  const bool written =
      gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(png.data()), png.size(),
                              nullptr) != FALSE;
  // Closing ends the decoding and reports truncated data, so it is done and checked even after a
  // failed write.
  const bool closed = gdk_pixbuf_loader_close(loader.get(), nullptr) != FALSE;
  if (!written || !closed) return {};
  // The loader owns the pixbuf and is released on return, so the caller needs its own reference.
  return GObjectRef<GdkPixbuf>::retain(gdk_pixbuf_loader_get_pixbuf(loader.get()));
}

}  // namespace

std::vector<GObjectRef<GdkPixbuf>> packaged_window_icons() {
  std::vector<GObjectRef<GdkPixbuf>> icons;
  for (std::string_view png : {embedded::window_icon_16, embedded::window_icon_24,
                               embedded::window_icon_48, embedded::window_icon_64,
                               embedded::window_icon_128, embedded::window_icon_256}) {
    if (auto icon = decoded(png)) icons.push_back(std::move(icon));
  }
  return icons;
}

}  // namespace capsule::platform::gtk
