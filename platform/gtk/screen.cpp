/*
 * Reports the primary monitor's geometry, work area and scale factor through GDK, on the main
 * thread, or nothing when there is no display or monitor.
 */
#include "platform/screen.hpp"

#include "platform/gtk/compat.hpp"
#include "platform/gtk/main_thread.hpp"

namespace capsule::platform {

namespace {
Rect to_rect(const GdkRectangle& r) { return Rect{r.x, r.y, r.width, r.height}; }
}  // namespace

std::optional<Monitor> primary_monitor() {
  gtk::require_main_thread();
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return std::nullopt;
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  // GDK may name no primary monitor, as on Wayland; the first one listed then stands in.
  if (!monitor) monitor = gdk_display_get_monitor(display, 0);
  if (!monitor) return std::nullopt;
  GdkRectangle geometry;
  GdkRectangle work_area;
  gdk_monitor_get_geometry(monitor, &geometry);
  gdk_monitor_get_workarea(monitor, &work_area);
  return Monitor{to_rect(geometry), to_rect(work_area), gdk_monitor_get_scale_factor(monitor)};
}

}  // namespace capsule::platform
