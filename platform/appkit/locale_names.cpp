/*
 * Builds the list in one pass over the tags, with a linear duplicate check that lets a repeated
 * name keep its earliest, most preferred place.
 */
#include "platform/appkit/locale_names.hpp"

#include <algorithm>

namespace capsule::platform::appkit {

namespace {

void add_once(std::vector<std::string>& names, std::string name) {
  if (name.empty() || std::find(names.begin(), names.end(), name) != names.end()) return;
  names.push_back(std::move(name));
}

}  // namespace

std::vector<std::string> locale_names_of(const std::vector<std::string>& language_tags) {
  std::vector<std::string> names;
  for (std::string tag : language_tags) {
    std::replace(tag.begin(), tag.end(), '-', '_');
    // Without an underscore the whole tag is the language, and add_once drops the repeat.
    const std::string language = tag.substr(0, tag.find('_'));
    add_once(names, tag);
    add_once(names, language);
  }
  add_once(names, "C");
  return names;
}

}  // namespace capsule::platform::appkit
