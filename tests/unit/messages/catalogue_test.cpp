#include "messages/catalogue.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "translation_fixture.hpp"

namespace capsule::messages {
namespace {

// The "{name}" placeholders of a text. Scanned by hand: g++ 12's std::regex trips its own
// uninitialised-use warning under the sanitizer build.
std::multiset<std::string> placeholders(std::string_view text) {
  std::multiset<std::string> found;
  for (std::size_t open = text.find('{'); open != std::string_view::npos;
       open = text.find('{', open + 1)) {
    std::size_t end = open + 1;
    while (end < text.size() && ((text[end] >= 'a' && text[end] <= 'z') || text[end] == '_')) ++end;
    if (end > open + 1 && end < text.size() && text[end] == '}') {
      found.insert(std::string(text.substr(open, end - open + 1)));
    }
  }
  return found;
}

// The key of the text a desktop's variant stands for: "menu_view@gnome\x04View" is a variant of
// "menu_view\x04View".
std::string plain_key(std::string_view key) {
  const std::size_t context_end = key.find(MoFile::kContextEnd);
  if (context_end == std::string_view::npos) return std::string(key);
  const std::size_t variant = key.substr(0, context_end).find('@');
  if (variant == std::string_view::npos) return std::string(key);
  return std::string(key.substr(0, variant)) + std::string(key.substr(context_end));
}

TEST(Catalogues, EachHasEveryEnglishTextWithTheSamePlaceholders) {
  const MoFile& english = compiled_catalogue(Language::english);
  ASSERT_FALSE(english.entries().empty());
  for (const MoFile::Entry& entry : english.entries()) {
    EXPECT_EQ(placeholders(entry.text), placeholders(entry.msgid())) << entry.key;
  }
  for (const Language language : {Language::simplified_chinese, Language::traditional_chinese}) {
    SCOPED_TRACE(std::string(language_tag(language)));
    const MoFile& translation = compiled_catalogue(language);
    for (const MoFile::Entry& entry : english.entries()) {
      const auto text = translation.find(entry.key);
      ASSERT_TRUE(text) << "untranslated: " << entry.key;
      EXPECT_EQ(placeholders(*text), placeholders(entry.text)) << entry.key;
    }
    // Nothing else: a variant translates an English text of its context.
    for (const MoFile::Entry& entry : translation.entries()) {
      auto source = english.find(entry.key);
      if (!source) source = english.find(plain_key(entry.key));
      ASSERT_TRUE(source) << "no English for " << entry.key;
      EXPECT_EQ(placeholders(entry.text), placeholders(*source)) << entry.key;
    }
  }
}

TEST(Catalogues, EveryMessageHasATextInEveryLanguageAndOnEveryDesktop) {
  for (const Language language : kAllLanguages) {
    for (const Desktop desktop : {Desktop::macos, Desktop::gnome}) {
      const Catalogue& words = Catalogue::of(language, desktop);
      EXPECT_EQ(words.language(), language);
      for (std::size_t i = 0; i < kMessageCount; ++i) {
        EXPECT_FALSE(words.text(static_cast<Message>(i)).empty()) << kContexts[i];
      }
    }
  }
  EXPECT_EQ(Catalogue::of(Language::english).text(Message::menu_file), "File");
  EXPECT_EQ(Catalogue::of(Language::simplified_chinese).text(Message::error_page_retry), "重试");
  EXPECT_EQ(Catalogue::of(Language::traditional_chinese).text(Message::error_page_retry), "重試");
}

TEST(Catalogue, TakesADesktopsWordsAndNoTranslationOfOlderEnglish) {
  const MoFile& english = compiled_catalogue(Language::english);
  const auto translation = MoFile::parse(embedded::translation_fixture);
  ASSERT_TRUE(translation) << translation.error().message;
  struct Case {
    Desktop desktop;
    Message message;
    std::string_view text;
  };
  const Case cases[] = {
      {Desktop::macos, Message::role_paste, "粘贴"},
      {Desktop::gnome, Message::role_paste, "粘贴(&P)"},
      // Without a variant, every desktop has the plain translation.
      {Desktop::gnome, Message::role_cut, "剪切"},
      // Made for "Copy", not for today's "&Copy": English instead.
      {Desktop::macos, Message::role_copy, "&Copy"},
      {Desktop::gnome, Message::role_copy, "&Copy"},
      // Untranslated.
      {Desktop::gnome, Message::menu_file, "File"},
  };
  for (const Case& c : cases) {
    const Catalogue words(Language::simplified_chinese, english, *translation, c.desktop);
    EXPECT_EQ(words.text(c.message), c.text) << kContexts[static_cast<std::size_t>(c.message)];
  }
}

TEST(Catalogue, FillsTheGivenPlaceholdersOnly) {
  const Catalogue& words = Catalogue::of(Language::english);
  EXPECT_EQ(words.text(Message::already_running, {{"app", "A&B"}, {"folder", "/data/{app}"}}),
            "A&B is already running: another copy uses its data folder /data/{app}");
  EXPECT_EQ(words.text(Message::role_about, {}), "About {app}");
  EXPECT_EQ(words.text(Message::role_about, {{"folder", "x"}}), "About {app}");
  EXPECT_EQ(Catalogue::of(Language::simplified_chinese)
                .text(Message::already_running, {{"app", "云舟纪事"}, {"folder", "/d"}}),
            "云舟纪事已在运行：另一个副本正在使用它的数据文件夹 /d");
}

}  // namespace
}  // namespace capsule::messages
