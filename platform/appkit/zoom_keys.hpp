#pragma once

#include <optional>
#include <string_view>

#include "platform/page_zoom.hpp"

namespace capsule::platform::appkit {

// The page zoom's keys as Mac browsers have them, from a key's characters without its modifiers:
// Command with "=" or "+" zooms in, with "-" out, with "0" back to the actual size. Shift may be
// held (it gives "+" on many keyboards); Option and Control may not.
std::optional<ZoomStep> zoom_key(std::string_view characters, bool command, bool option,
                                 bool control);

}  // namespace capsule::platform::appkit
