#pragma once

#include <optional>

#include "config/window_config.hpp"
#include "platform/geometry.hpp"
#include "platform/window.hpp"

namespace capsule::host {

struct CenteringRequest {
  platform::LogicalSize inner_size;
  std::optional<platform::LogicalSize> min_size;
  std::optional<platform::LogicalSize> max_size;
  std::optional<config::PreventOverflow> prevent_overflow;
  platform::Rect work_area;  // logical, as the system reports it
  double scale_factor = 1;
};

// A window centred in the work area: the top-left corner of its content area, whose size is
// the inner size held to the minimum and maximum. The arithmetic runs in physical pixels with
// signed 32-bit values and truncating division, so an odd remainder is dropped toward zero.
//
// A window that does not fit the work area with its frame is made to fit along that axis: its
// size, and its minimum where that is larger, are lowered to the work area less the frame, in
// whole logical pixels, and the whole window, frame included, is centred. Without this a
// window manager could not fit a window whose minimum is larger than the screen.
platform::WindowPlacement centred_placement(const CenteringRequest& request,
                                            const platform::WindowFrame& frame);

}  // namespace capsule::host
