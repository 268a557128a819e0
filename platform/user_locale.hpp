#pragma once

#include <string>
#include <vector>

namespace capsule::platform {

// The user's languages for messages, most preferred first, as locale names ("zh_CN.UTF-8",
// "zh_CN", "zh", "C"), from LANGUAGE, LC_ALL, LC_MESSAGES and LANG.
std::vector<std::string> user_language_names();

}  // namespace capsule::platform
