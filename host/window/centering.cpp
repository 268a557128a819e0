/*
 * Works out the size and position of a centred window. The logical size is held to its limits,
 * turned into physical pixels, optionally cut to the work area less a margin, and then placed by
 * place_axis, once for each axis. The results go back to logical units at the end. Intermediate
 * sums use 64 bits and are wrapped to 32 explicitly, so that they do not overflow a signed value.
 */
#include "host/window/centering.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace capsule::host {

namespace {

// A negative length becomes 0, and one past the unsigned 32-bit range becomes its maximum.
std::int64_t physical_length(double logical, double scale) {
  const double rounded = std::round(logical * scale);  // halves away from zero
  return static_cast<std::int64_t>(
      std::clamp(rounded, 0.0, static_cast<double>(std::numeric_limits<std::uint32_t>::max())));
}

// Keeps the low 32 bits and reads them as signed: 3000000000 becomes -1294967296.
std::int32_t wrap_i32(std::int64_t value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value & 0xFFFFFFFF));
}

// A length of 801 in an area of 1920 at 0 leaves 1119, so the position is 559. A length larger
// than the area gives a negative offset, also cut toward zero: 800 less 1001 is -201, which gives
// -100.
std::int32_t centre(std::int32_t area_origin, std::int32_t area_length, std::int32_t length) {
  return wrap_i32(static_cast<std::int64_t>(wrap_i32(std::int64_t{area_length} - length) / 2) +
                  area_origin);
}

// Unlike physical_length this keeps the sign, which a work area left of or above the origin needs.
std::int32_t physical(double logical, double scale) {
  return static_cast<std::int32_t>(std::lround(logical * scale));
}

// One axis of the window: its content's length and least length, logical, and the position of
// its content's leading edge, physical.
struct Axis {
  double length;
  std::optional<double> least;
  std::int32_t position;
};

// Takes the content's length in physical pixels and returns it in logical ones, with the position
// still physical. `least` comes back set exactly when it was given.
Axis place_axis(std::int32_t length, std::optional<double> least, std::int32_t area_origin,
                std::int32_t area_length, double frame_total, double frame_before, double scale) {
  const std::int32_t total = physical(frame_total, scale);
  // What the frame leaves for the content; negative when the frame alone is larger than the area.
  const std::int64_t room = std::int64_t{area_length} - total;
  if (length <= room) {
    return {std::max(1.0, length / scale), least, centre(area_origin, area_length, length)};
  }
  // Whole logical pixels, at least one, that fit the room.
  const double fitted = std::max(1.0, std::floor(static_cast<double>(room) / scale));
  if (least) least = std::min(*least, fitted);
  const std::int32_t fitted_length = physical(fitted, scale);
  // Centres the outer window, then steps in by the leading part of the frame to reach the content.
  // In the example above the outer length is 999, and its offset in the area is 0.
  const std::int32_t position =
      centre(area_origin, area_length, fitted_length + total) + physical(frame_before, scale);
  return {fitted, least, position};
}

}  // namespace

platform::WindowPlacement centred_placement(const CenteringRequest& request,
                                            const platform::WindowFrame& frame) {
  double width = request.inner_size.width;
  double height = request.inner_size.height;
  if (request.min_size) {
    width = std::max(width, request.min_size->width);
    height = std::max(height, request.min_size->height);
  }
  // Applied after the minimum, so the maximum wins when they conflict: 800 and 600 give 600.
  if (request.max_size) {
    width = std::min(width, request.max_size->width);
    height = std::min(height, request.max_size->height);
  }
  const double scale = request.scale_factor;
  std::int32_t physical_width = wrap_i32(physical_length(width, scale));
  std::int32_t physical_height = wrap_i32(physical_length(height, scale));

  const auto& area = request.work_area;
  const std::int32_t area_x = physical(area.x, scale);
  const std::int32_t area_y = physical(area.y, scale);
  const std::int32_t area_width = physical(area.width, scale);
  const std::int32_t area_height = physical(area.height, scale);

  if (request.prevent_overflow) {
    // A plain `true` uses the margin as it is built by default; a given margin replaces it.
    config::PreventOverflowMargin margin;
    if (const auto* given =
            std::get_if<config::PreventOverflowMargin>(&*request.prevent_overflow)) {
      margin = *given;
    }
    const bool enabled = !std::holds_alternative<bool>(*request.prevent_overflow) ||
                         std::get<bool>(*request.prevent_overflow);
    if (enabled) {
      // The margin is subtracted unscaled, as physical pixels. This cut comes after the minimum
      // was applied and may go below it.
      physical_width = std::min<std::int64_t>(
          physical_width, std::int64_t{area_width} - static_cast<std::int64_t>(margin.width));
      physical_height = std::min<std::int64_t>(
          physical_height, std::int64_t{area_height} - static_cast<std::int64_t>(margin.height));
    }
  }

  const auto min = request.min_size;
  const Axis x = place_axis(physical_width, min ? std::optional(min->width) : std::nullopt, area_x,
                            area_width, frame.total.width, frame.before.width, scale);
  const Axis y = place_axis(physical_height, min ? std::optional(min->height) : std::nullopt,
                            area_y, area_height, frame.total.height, frame.before.height, scale);
  platform::WindowPlacement placement;
  placement.content_size = {x.length, y.length};
  // Reading both `least` values is valid here because each axis was given one whenever `min` is
  // set.
  if (min) placement.min_content_size = platform::LogicalSize{*x.least, *y.least};
  placement.content_position = platform::LogicalPosition{x.position / scale, y.position / scale};
  return placement;
}

}  // namespace capsule::host
