#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace capsule::messages {

// The languages the host speaks; English is also every other language's.
enum class Language { english, simplified_chinese, traditional_chinese };

inline constexpr Language kAllLanguages[] = {Language::english, Language::simplified_chinese,
                                             Language::traditional_chinese};

// The language of the host's texts for a user who prefers `locale_names`, most preferred first:
// locale names as the system lists them ("zh_TW.UTF-8", "zh", "C"), language tags ("zh-Hant-TW")
// or colon-separated lists of either ("en_GB:zh_CN"). The first name of a language the host
// speaks decides, and C and POSIX are English; English when no name decides. Chinese is written
// in Traditional characters where the script says so, or the region is Taiwan, Hong Kong or
// Macao, and in Simplified characters otherwise.
Language language_for(const std::vector<std::string>& locale_names);

// The language's BCP 47 tag, for a page's lang attribute: "en", "zh-Hans", "zh-Hant".
std::string_view language_tag(Language language);

}  // namespace capsule::messages
