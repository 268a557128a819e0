/*
 * Works out where a window's top-left corner goes so that it sits in the middle of the work area.
 * The requested size is limited in logical units, then size and area are both scaled to physical
 * pixels, the size is cut to the area if asked, and the centred corner is scaled back. Nothing
 * here resizes the window; the cut size only serves the position.
 */
#include "host/window/centering.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace capsule::host {

namespace {

std::int64_t physical_length(double logical, double scale) {
  const double rounded = std::round(logical * scale);  // halves away from zero
  // Limited while still a double, because casting a value outside the integer's range is
  // undefined.
  return static_cast<std::int64_t>(
      std::clamp(rounded, 0.0, static_cast<double>(std::numeric_limits<std::uint32_t>::max())));
}

// Keeps the low 32 bits and reads them as signed, so 2147483648 becomes -2147483648.
std::int32_t wrap_i32(std::int64_t value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value & 0xFFFFFFFF));
}

// An area of 1001 at origin 10 and a length of 800 give 201 / 2 = 100, so 110. A length greater
// than the area gives a negative offset, and the window starts before the origin.
std::int32_t centre(std::int32_t area_origin, std::int32_t area_length, std::int32_t length) {
  return wrap_i32(static_cast<std::int64_t>(wrap_i32(std::int64_t{area_length} - length) / 2) +
                  area_origin);
}

}  // namespace

platform::LogicalPosition centred_position(const CenteringRequest& request) {
  double width = request.inner_size.width;
  double height = request.inner_size.height;
  if (request.min_size) {
    width = std::max(width, request.min_size->width);
    height = std::max(height, request.min_size->height);
  }
  // Applied after the minimum, so the maximum wins when the two conflict.
  if (request.max_size) {
    width = std::min(width, request.max_size->width);
    height = std::min(height, request.max_size->height);
  }
  const double scale = request.scale_factor;
  std::int32_t physical_width = wrap_i32(physical_length(width, scale));
  std::int32_t physical_height = wrap_i32(physical_length(height, scale));

  const auto& area = request.work_area;
  const std::int32_t area_x = static_cast<std::int32_t>(std::lround(area.x * scale));
  const std::int32_t area_y = static_cast<std::int32_t>(std::lround(area.y * scale));
  const std::int32_t area_width = static_cast<std::int32_t>(std::lround(area.width * scale));
  const std::int32_t area_height = static_cast<std::int32_t>(std::lround(area.height * scale));

  if (request.prevent_overflow) {
    config::PreventOverflowMargin margin;
    if (const auto* given =
            std::get_if<config::PreventOverflowMargin>(&*request.prevent_overflow)) {
      margin = *given;
    }
    // A margin turns the limit on by itself; a plain bool decides by its value and leaves the
    // margin at its defaults.
    const bool enabled = !std::holds_alternative<bool>(*request.prevent_overflow) ||
                         std::get<bool>(*request.prevent_overflow);
    if (enabled) {
      physical_width = std::min<std::int64_t>(
          physical_width, std::int64_t{area_width} - static_cast<std::int64_t>(margin.width));
      physical_height = std::min<std::int64_t>(
          physical_height, std::int64_t{area_height} - static_cast<std::int64_t>(margin.height));
    }
  }

  const std::int32_t x = centre(area_x, area_width, physical_width);
  const std::int32_t y = centre(area_y, area_height, physical_height);
  return platform::LogicalPosition{x / scale, y / scale};
}

}  // namespace capsule::host
