#pragma once

#include <string>
#include <vector>

namespace capsule::host {

enum class PageLanguage { english, chinese };

// The language of the host's own pages for a user who prefers `locale_names`, most preferred
// first ("zh_CN.UTF-8", "zh", "C"): the first name of a language the host speaks decides;
// English when none is one.
PageLanguage page_language(const std::vector<std::string>& locale_names);

}  // namespace capsule::host
