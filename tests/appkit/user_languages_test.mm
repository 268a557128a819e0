#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/user_locale.hpp"

// Run with LANGUAGE=zh_CN:en, from which GNUstep takes the user's preferred languages (Apple's
// from the system's settings).
TEST(UserLanguages, FollowTheUsersPreferredLanguages) {
  EXPECT_EQ(capsule::platform::user_language_names(),
            (std::vector<std::string>{"zh_Hans", "zh", "en", "C"}));
}
