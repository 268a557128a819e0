#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "messages/language.hpp"
#include "messages/message.hpp"
#include "messages/mo_file.hpp"

// Every text the host shows, in the languages it speaks. A message is added to po/en.po, with
// its translations in the other catalogues there, and is then messages::Message::<its context>.
namespace capsule::messages {

// Whose words a text is in where desktops say it differently: the Mac's (the texts' own), or
// GNOME's, whose menus and buttons also carry mnemonics in Chinese ("文件(&F)").
enum class Desktop { macos, gnome };

// The desktop the program is built for: GNOME's words on Linux.
Desktop this_desktop();

// A value for the "{name}" placeholders of a text.
struct Placeholder {
  std::string_view name;
  std::string_view value;
};

class Catalogue {
 public:
  // The texts of `language`, with English for any it lacks. Built once, read-only afterwards.
  static const Catalogue& of(Language language, Desktop desktop = this_desktop());

  // The texts of `translation`, a catalogue in `language`, where it translates what `english`
  // says now; `english` names every message. The texts are read from the catalogues' bytes,
  // which must outlive it.
  Catalogue(Language language, const MoFile& english, const MoFile& translation, Desktop desktop);

  Language language() const { return language_; }

  std::string_view text(Message message) const;
  // The text with each placeholder given here replaced by its value; the values are taken as
  // they are, placeholders and all.
  std::string text(Message message, std::initializer_list<Placeholder> values) const;

 private:
  Language language_;
  std::array<std::string_view, kMessageCount> texts_;
};

// The compiled catalogue of `language` that the program carries.
const MoFile& compiled_catalogue(Language language);

}  // namespace capsule::messages
