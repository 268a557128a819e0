#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/appkit/locale_names.hpp"

namespace capsule::appkit_test {
namespace {

using Names = std::vector<std::string>;

TEST(LocaleNames, TagsBecomeLocaleNamesWithTheirLanguagesAndCLast) {
  struct Case {
    Names tags;
    Names names;
  };
  const Case cases[] = {
      {{}, {"C"}},
      {{"en"}, {"en", "C"}},
      {{"zh-Hans-CN", "en-US"}, {"zh_Hans_CN", "zh", "en_US", "en", "C"}},
      {{"en-GB", "en-US", "en"}, {"en_GB", "en", "en_US", "C"}},
      {{"", "fr"}, {"fr", "C"}},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::appkit::locale_names_of(c.tags), c.names);
}

}  // namespace
}  // namespace capsule::appkit_test
