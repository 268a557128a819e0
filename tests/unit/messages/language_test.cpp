#include "messages/language.hpp"

#include <gtest/gtest.h>

namespace capsule::messages {
namespace {

TEST(LanguageFor, TheFirstNameOfALanguageTheHostSpeaksDecides) {
  constexpr Language en = Language::english;
  constexpr Language hans = Language::simplified_chinese;
  constexpr Language hant = Language::traditional_chinese;
  struct Case {
    std::vector<std::string> names;
    Language expected;
  };
  const Case cases[] = {
      // As GLib lists LANGUAGE, LC_ALL, LC_MESSAGES or LANG.
      {{"zh_CN.UTF-8", "zh_CN", "zh.UTF-8", "zh", "C"}, hans},
      {{"zh_SG.UTF-8", "zh_SG", "zh", "C"}, hans},
      {{"zh", "C"}, hans},
      {{"zh_TW.UTF-8", "zh_TW", "zh", "C"}, hant},
      {{"zh_TW.Big5"}, hant},
      {{"zh_HK.UTF-8", "zh_HK", "zh", "C"}, hant},
      {{"zh_MO"}, hant},
      {{"ZH-hk"}, hant},
      {{"zh@quot"}, hans},
      {{"en_US.UTF-8", "en_US", "en", "C"}, en},
      {{"en_GB", "en", "zh_CN", "zh", "C"}, en},
      {{"fr_FR.UTF-8", "fr_FR", "fr", "C"}, en},
      {{"C"}, en},
      {{"C.UTF-8"}, en},
      {{"POSIX"}, en},
      {{}, en},
      // A language the host does not speak gives way to the next, as gettext's LANGUAGE does.
      {{"fr_FR", "fr", "zh_TW", "zh", "C"}, hant},
      {{"", "zh_CN"}, hans},
      // "zha" (Zhuang) is not Chinese.
      {{"zha_CN", "zha", "C"}, en},
      // As macOS lists its preferred languages (platform/appkit/locale_names): the script says
      // which characters, whatever the region.
      {{"zh_Hant_TW", "zh", "C"}, hant},
      {{"zh_Hans_HK", "zh", "C"}, hans},
      {{"zh-Hant"}, hant},
      {{"zh_hans_CN"}, hans},
      // Lists in LANGUAGE's own form.
      {{"en_GB:zh_CN"}, en},
      {{"fr:zh_HK:en"}, hant},
      {{"de:fr"}, en},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(language_for(c.names), c.expected) << ::testing::PrintToString(c.names);
  }
}

TEST(LanguageTag, NamesTheScript) {
  EXPECT_EQ(language_tag(Language::english), "en");
  EXPECT_EQ(language_tag(Language::simplified_chinese), "zh-Hans");
  EXPECT_EQ(language_tag(Language::traditional_chinese), "zh-Hant");
}

}  // namespace
}  // namespace capsule::messages
