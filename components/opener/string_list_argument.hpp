#pragma once

#include <string>
#include <vector>

#include "base/result.hpp"
#include "plugin_api/command_args.hpp"

namespace capsule::plugin_api {

// A list of texts, such as the paths of reveal_item_in_dir.
template <>
Result<std::vector<std::string>> read_argument(JsonView value);

}  // namespace capsule::plugin_api
