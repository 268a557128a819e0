/*
 * Chooses one of the host's languages from the user's locale names. language_for walks the names
 * in order of preference, and language_of judges each by its first subtag, leaving Chinese to
 * chinese(), which needs the other subtags too. A name that decides nothing lets the walk go on.
 */
#include "messages/language.hpp"

#include <optional>

#include "base/text.hpp"

namespace capsule::messages {

namespace {

// The subtags of one locale name, without its codeset and modifier: "zh_Hant_TW.UTF-8@x" gives
// "zh", "Hant", "TW".
std::vector<std::string_view> subtags(std::string_view name) {
  name = name.substr(0, name.find_first_of(".@"));
  std::vector<std::string_view> parts;
  // At least one part is pushed, even for an empty name, and language_of relies on that when it
  // takes the front.
  while (true) {
    const std::size_t end = name.find_first_of("_-");
    parts.push_back(name.substr(0, end));
    if (end == std::string_view::npos) return parts;
    name.remove_prefix(end + 1);
  }
}

// The script is sought in all the parts before any region counts, so "zh-Hans-HK" is Simplified
// despite its region.
Language chinese(const std::vector<std::string_view>& parts) {
  for (const std::string_view part : parts) {
    if (ascii_iequals(part, "hant")) return Language::traditional_chinese;
    if (ascii_iequals(part, "hans")) return Language::simplified_chinese;
  }
  for (const std::string_view part : parts) {
    if (ascii_iequals(part, "tw") || ascii_iequals(part, "hk") || ascii_iequals(part, "mo")) {
      return Language::traditional_chinese;
    }
  }
  return Language::simplified_chinese;
}

std::optional<Language> language_of(std::string_view name) {
  const std::vector<std::string_view> parts = subtags(name);
  const std::string_view language = parts.front();
  if (language == "C" || language == "POSIX" || ascii_iequals(language, "en")) {
    return Language::english;
  }
  if (ascii_iequals(language, "zh")) return chinese(parts);
  return std::nullopt;
}

}  // namespace

Language language_for(const std::vector<std::string>& locale_names) {
  for (const std::string& names : locale_names) {
    std::string_view rest = names;
    while (true) {
      const std::size_t end = rest.find(':');
      // In "de:zh_TW:en", "de" gives nothing, "zh_TW" decides and "en" is not reached. An empty
      // item is passed over like an unknown language.
      if (const auto language = language_of(rest.substr(0, end))) return *language;
      if (end == std::string_view::npos) break;
      rest.remove_prefix(end + 1);
    }
  }
  return Language::english;
}

std::string_view language_tag(Language language) {
  switch (language) {
    case Language::english:
      return "en";
    case Language::simplified_chinese:
      return "zh-Hans";
    case Language::traditional_chinese:
      return "zh-Hant";
  }
  return "en";
}

}  // namespace capsule::messages
