/*
 * Builds the JSON payloads that go with window events and filters out moves that change nothing.
 * The payload functions keep no state and depend only on their arguments. MoveTracker remembers
 * the last corner it reported, so one tracker has to follow one window.
 */
#include "host/window/window_events.hpp"

#include <cmath>
#include <limits>

namespace capsule::host::window_events {

namespace {

// Rounds halves away from zero, 10.5 to 11 and -10.5 to -11. The limits are checked before the
// cast, which is undefined out of range; 3e9 gives 2147483647.
std::int32_t round_to_i32(double value) {
  const double rounded = std::round(value);
  if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
    return std::numeric_limits<std::int32_t>::max();
  }
  if (rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
    return std::numeric_limits<std::int32_t>::min();
  }
  return static_cast<std::int32_t>(rounded);
}

nlohmann::json position_of(const platform::DragEvent& drag) {
  // The JSON library turns a braced list of pairs that each start with a string into an object,
  // not an array.
  return {{"x", drag.x}, {"y", drag.y}};
}

}  // namespace

nlohmann::json size_payload(platform::PhysicalSize size) {
  return {{"width", size.width}, {"height", size.height}};
}

nlohmann::json position_payload(platform::PhysicalPosition position) {
  return {{"x", position.x}, {"y", position.y}};
}

nlohmann::json scale_change_payload(double scale_factor, platform::PhysicalSize size) {
  return {{"scaleFactor", scale_factor}, {"size", size_payload(size)}};
}

nlohmann::json theme_payload(platform::Theme theme) {
  return theme == platform::Theme::dark ? "dark" : "light";
}

nlohmann::json created_payload(std::string_view label) { return {{"label", label}}; }

DragEventMessage drag_message(const platform::DragEvent& drag) {
  using Phase = platform::DragEvent::Phase;
  switch (drag.phase) {
    case Phase::enter:
      return {kDragEnter, {{"paths", drag.paths}, {"position", position_of(drag)}}};
    case Phase::over:
      return {kDragOver, {{"position", position_of(drag)}}};
    case Phase::drop:
      return {kDragDrop, {{"paths", drag.paths}, {"position", position_of(drag)}}};
    case Phase::leave:
      // Leaves the switch to share the final return, whose nullptr becomes a JSON null.
      break;
  }
  return {kDragLeave, nullptr};
}

std::optional<platform::PhysicalPosition> MoveTracker::moved(double physical_x, double physical_y) {
  const platform::PhysicalPosition position{round_to_i32(physical_x), round_to_i32(physical_y)};
  // Compared after rounding: 100.2 followed by 100.4 is 100 both times and reports once. The first
  // call finds no last corner and so reports.
  if (last_ == position) return std::nullopt;
  last_ = position;
  return position;
}

}  // namespace capsule::host::window_events
