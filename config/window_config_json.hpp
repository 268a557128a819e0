#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "base/result.hpp"
#include "config/window_config.hpp"

namespace capsule::config {

// The JSON form of a window entry: camelCase keys, each multi-word key also in
// lower-case hyphenated form; missing keys take their defaults, unknown keys are ignored.
// The program's own entry is compiled in; this is the entry's defined exchange form.
Result<WindowConfig> window_config_from_json(const nlohmann::json& value);
Result<WindowConfig> window_config_from_json_text(std::string_view text);

}  // namespace capsule::config
