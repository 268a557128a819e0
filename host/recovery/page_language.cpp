/*
 * Picks the language of the host's own pages by reducing each locale name to its lowercase
 * language part.
 */
#include "host/recovery/page_language.hpp"

#include <string_view>

#include "base/text.hpp"

namespace capsule::host {

namespace {

// "zh_TW.UTF-8@variant" -> "zh"; the language part of a locale name.
std::string language_of(std::string_view locale) {
  // Without a separator this is npos, and substr then takes the whole name.
  const std::size_t end = locale.find_first_of("_-.@");
  return ascii_lowercase(locale.substr(0, end));
}

}  // namespace

PageLanguage page_language(const std::vector<std::string>& locale_names) {
  for (const std::string& name : locale_names) {
    // "C" becomes "c" and is passed over, so "C", "zh_TW" gives Chinese.
    const std::string language = language_of(name);
    if (language == "zh") return PageLanguage::chinese;
    if (language == "en") return PageLanguage::english;
  }
  return PageLanguage::english;
}

}  // namespace capsule::host
