#pragma once

#include <optional>

#include "config/window_config.hpp"
#include "platform/geometry.hpp"

namespace capsule::host {

struct CenteringRequest {
  platform::LogicalSize inner_size;
  std::optional<platform::LogicalSize> min_size;
  std::optional<platform::LogicalSize> max_size;
  std::optional<config::PreventOverflow> prevent_overflow;
  platform::Rect work_area;  // logical, as the system reports it
  double scale_factor = 1;
};

// The logical position of the top-left corner of a window centred in the work
// area. The arithmetic runs in physical pixels with signed 32-bit values and
// truncating division, so an odd remainder is dropped toward zero.
platform::LogicalPosition centred_position(const CenteringRequest& request);

}  // namespace capsule::host
