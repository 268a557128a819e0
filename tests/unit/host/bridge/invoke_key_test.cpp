/*
 * Checks that generated invoke keys have a fixed length and alphabet and do not repeat, and that
 * key comparison is exact.
 */
#include "host/bridge/invoke_key.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

namespace capsule::host::bridge {
namespace {

// Z85 writes 4 bytes as 5 characters, so 20 characters stand for 16 bytes.
TEST(InvokeKey, TwentyZ85CharactersNewEachTime) {
  constexpr std::string_view kZ85 =
      "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";
  std::set<std::string> keys;
  for (int i = 0; i < 16; ++i) {
    const std::string key = make_invoke_key();
    EXPECT_EQ(key.size(), 20u);
    EXPECT_EQ(key.find_first_not_of(kZ85), std::string::npos) << key;
    keys.insert(key);
  }
  // The set drops duplicates, so 16 entries mean all 16 keys differ.
  EXPECT_EQ(keys.size(), 16u);
}

// Covers a difference in the last character, in the first, and in length alone. Two empty keys
// count as equal.
TEST(InvokeKey, Comparison) {
  EXPECT_TRUE(keys_equal("abcdefghij0123456789", "abcdefghij0123456789"));
  EXPECT_FALSE(keys_equal("abcdefghij0123456789", "abcdefghij012345678X"));
  EXPECT_FALSE(keys_equal("Xbcdefghij0123456789", "abcdefghij0123456789"));
  EXPECT_FALSE(keys_equal("abcdefghij0123456789", "abcdefghij012345678"));
  EXPECT_FALSE(keys_equal("", "abcdefghij0123456789"));
  EXPECT_TRUE(keys_equal("", ""));
}

}  // namespace
}  // namespace capsule::host::bridge
