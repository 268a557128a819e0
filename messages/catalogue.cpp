/*
 * Resolves each message to a text once, when a Catalogue is built, so that showing one later is a
 * plain array read. compiled_catalogue parses the embedded bytes, Catalogue::of builds a catalogue
 * from them for each pair of language and desktop, and the constructor settles the fallbacks. The
 * stored texts are views into the catalogues' bytes, not copies. Bytes that do not parse, or a
 * message the English catalogue lacks, end in fatal().
 */
#include "messages/catalogue.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "base/fatal.hpp"
#include "en_catalogue.hpp"
#include "zh_Hans_catalogue.hpp"
#include "zh_Hant_catalogue.hpp"

namespace capsule::messages {

namespace {

MoFile parsed(std::string_view bytes, Language language) {
  auto file = MoFile::parse(bytes);
  if (!file) {
    fatal(fmt::format("the {} catalogue: {}", language_tag(language), file.error().message));
  }
  return std::move(*file);
}

std::string_view variant_suffix(Desktop desktop) {
  return desktop == Desktop::gnome ? "@gnome" : "";
}

}  // namespace

Desktop this_desktop() {
#ifdef CAPSULE_GNOME_WORDS
  return Desktop::gnome;
#else
  return Desktop::macos;
#endif
}

// The first call parses all three catalogues, so a broken one is fatal even when another language
// was asked for.
const MoFile& compiled_catalogue(Language language) {
  // In the order of the languages' enumerators.
  static const std::array files = {
      parsed(embedded::en_catalogue, Language::english),
      parsed(embedded::zh_Hans_catalogue, Language::simplified_chinese),
      parsed(embedded::zh_Hant_catalogue, Language::traditional_chinese),
  };
  // The index is not checked: a new enumerator needs its own entry in the array above.
  return files[static_cast<std::size_t>(language)];
}

// Each text is looked up as gettext would: by its context and its English msgid, so that a
// translation of older English is not used. A desktop's variant comes before the plain text.
Catalogue::Catalogue(Language language, const MoFile& english, const MoFile& translation,
                     Desktop desktop)
    : language_(language) {
  // One index serves both kContexts and texts_, and text() reads texts_ by enumerator, so
  // kContexts has to follow the order of Message.
  for (std::size_t i = 0; i < kMessageCount; ++i) {
    const std::string variant = std::string(kContexts[i]) + std::string(variant_suffix(desktop));
    auto source = english.find_context(variant);
    if (!source) source = english.find_context(kContexts[i]);
    if (!source) fatal(fmt::format("the English catalogue has no text for {}", kContexts[i]));
    // The variant is tried even where English has only the plain entry, so a translation can
    // differ by desktop where English does not.
    auto text = translation.find(key_in_context(variant, source->msgid()));
    if (!text) text = translation.find(key_in_context(kContexts[i], source->msgid()));
    texts_[i] = text ? *text : source->text;
  }
}

const Catalogue& Catalogue::of(Language language, Desktop desktop) {
  // By language, then by desktop, in the order of their enumerators.
  static const auto catalogues = [] {
    const MoFile& english = compiled_catalogue(Language::english);
    const auto on_each_desktop = [&](Language each) {
      const MoFile& translation = compiled_catalogue(each);
      return std::array{Catalogue(each, english, translation, Desktop::macos),
                        Catalogue(each, english, translation, Desktop::gnome)};
    };
    return std::array{on_each_desktop(Language::english),
                      on_each_desktop(Language::simplified_chinese),
                      on_each_desktop(Language::traditional_chinese)};
  }();
  // Traditional Chinese on GNOME, for example, is [2][1].
  return catalogues[static_cast<std::size_t>(language)][static_cast<std::size_t>(desktop)];
}

std::string_view Catalogue::text(Message message) const {
  return texts_[static_cast<std::size_t>(message)];
}

// Goes from one closing brace to the next and never rescans what it has written. With only "a"
// given as "2", "{a} of {b}" becomes "2 of {b}": an unknown name stays, braces included.
std::string Catalogue::text(Message message, std::initializer_list<Placeholder> values) const {
  const std::string_view source = text(message);
  const auto value_of = [&](std::string_view name) -> const Placeholder* {
    // Of two values with the same name, the first wins.
    const auto found = std::find_if(values.begin(), values.end(),
                                    [&](const Placeholder& value) { return value.name == name; });
    return found == values.end() ? nullptr : found;
  };
  std::string filled;
  filled.reserve(source.size());
  std::size_t at = 0;
  while (true) {
    const std::size_t close = source.find('}', at);
    if (close == std::string_view::npos) break;
    const std::size_t open = source.rfind('{', close);
    // An opening brace before `at` belongs to a part already written, as for the last brace of
    // "{name}}", so that closing brace is copied as it stands. Without this check, `open - at`
    // could wrap around.
    const Placeholder* value =
        open == std::string_view::npos || open < at
            ? nullptr
            : value_of(source.substr(open + 1, close - open - 1));
    if (value) {
      filled += source.substr(at, open - at);
      filled += value->value;
    } else {
      filled += source.substr(at, close + 1 - at);
    }
    at = close + 1;
  }
  filled += source.substr(at);
  return filled;
}

}  // namespace capsule::messages
