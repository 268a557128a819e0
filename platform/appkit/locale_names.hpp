#pragma once

#include <string>
#include <vector>

namespace capsule::platform::appkit {

// The system's preferred languages, BCP 47 tags most preferred first ("zh-Hans-CN", "en-US"),
// as the locale names the seam gives: each tag with underscores, then its language alone, no
// name twice, and "C" last ("zh_Hans_CN", "zh", "en_US", "en", "C").
std::vector<std::string> locale_names_of(const std::vector<std::string>& language_tags);

}  // namespace capsule::platform::appkit
