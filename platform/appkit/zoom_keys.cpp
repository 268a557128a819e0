/*
 * Picks a zoom step by comparing the whole character string, once the modifiers have passed; empty
 * or longer text gives no step.
 */
#include "platform/appkit/zoom_keys.hpp"

namespace capsule::platform::appkit {

std::optional<ZoomStep> zoom_key(std::string_view characters, bool command, bool option,
                                 bool control) {
  if (!command || option || control) return std::nullopt;
  if (characters == "=" || characters == "+") return ZoomStep::in;
  if (characters == "-") return ZoomStep::out;
  if (characters == "0") return ZoomStep::actual_size;
  return std::nullopt;
}

}  // namespace capsule::platform::appkit
