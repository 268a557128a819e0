#include "platform/screen.hpp"

#include <cmath>

#include "platform/appkit/compat.hpp"
#include "platform/appkit/main_thread.hpp"
#include "platform/appkit/screen_geometry.hpp"

namespace capsule::platform {

namespace {

Rect top_left_rect(NSRect r, double primary_height) {
  return Rect{static_cast<std::int32_t>(std::lround(r.origin.x)),
              static_cast<std::int32_t>(
                  std::lround(appkit::flipped_y(r.origin.y, r.size.height, primary_height))),
              static_cast<std::int32_t>(std::lround(r.size.width)),
              static_cast<std::int32_t>(std::lround(r.size.height))};
}

}  // namespace

std::optional<Monitor> primary_monitor() {
  appkit::require_main_thread();
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  std::optional<Monitor> monitor;
  // The first screen is the one with the menu bar, at the origin of the global coordinates.
  NSArray* screens = [NSScreen screens];
  if ([screens count] > 0) {
    NSScreen* primary = [screens objectAtIndex:0];
    const NSRect frame = [primary frame];
    monitor = Monitor{top_left_rect(frame, frame.size.height),
                      top_left_rect([primary visibleFrame], frame.size.height),
                      static_cast<int>(std::lround([primary backingScaleFactor]))};
  }
  [pool drain];
  return monitor;
}

}  // namespace capsule::platform
