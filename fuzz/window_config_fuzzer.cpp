// The JSON form of a window entry.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "config/window_config_json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)capsule::config::window_config_from_json_text(text);
  return 0;
}
