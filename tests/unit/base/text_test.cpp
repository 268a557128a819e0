#include "base/text.hpp"

#include <gtest/gtest.h>

namespace capsule {
namespace {

TEST(PercentDecode, DecodesOnlyWellFormedEscapes) {
  struct Case {
    const char* input;
    std::string expected;
  } cases[] = {
      {"plain", "plain"},
      {"a%20b", "a b"},
      {"%2e%2E", ".."},
      {"%", "%"},
      {"%4", "%4"},
      {"%zz", "%zz"},
      {"100%", "100%"},
      {"%E4%BA%91", "\xE4\xBA\x91"},
      {"%00", std::string(1, '\0')},
  };
  for (const auto& c : cases) EXPECT_EQ(percent_decode(c.input), c.expected) << c.input;
}

TEST(Utf8Lossy, ReplacesEachMaximalIllFormedSubsequence) {
  struct Case {
    std::string input;
    std::string expected;
  } cases[] = {
      {"ok", "ok"},
      {"\xE4\xBA\x91", "\xE4\xBA\x91"},
      {"a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
      // A truncated three-byte sequence is one replacement, not two.
      {"\xE4\xBA", "\xEF\xBF\xBD"},
      // Surrogates and overlong forms are ill-formed at their first byte.
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8_lossy(c.input), c.expected);
    EXPECT_EQ(is_valid_utf8(c.input), c.input == c.expected);
  }
}

TEST(Shortened, CutsAfterWholeCharacters) {
  struct Case {
    std::string input;
    std::size_t longest;
    std::string expected;
  } cases[] = {
      {"", 0, ""},
      {"abc", 3, "abc"},
      {"abcd", 3, "abc\u2026"},
      {"abc", 0, "\u2026"},
      // 云舟纪事: three bytes a character.
      {"\xE4\xBA\x91\xE8\x88\x9F\xE7\xBA\xAA\xE4\xBA\x8B", 2, "\xE4\xBA\x91\xE8\x88\x9F\u2026"},
      {"\xF0\x9F\x98\x80!", 1, "\xF0\x9F\x98\x80\u2026"},
      // A byte of an ill-formed sequence is a character of its own.
      {"\xFF\xFEz", 2, "\xFF\xFE\u2026"},
  };
  for (const auto& c : cases) EXPECT_EQ(shortened(c.input, c.longest), c.expected) << c.input;
}

TEST(AsciiCase, ComparesWithoutRegardToAsciiCaseOnly) {
  EXPECT_TRUE(ascii_iequals("Content-Type", "content-type"));
  EXPECT_FALSE(ascii_iequals("a", "ab"));
  EXPECT_EQ(ascii_lowercase("ÀB"), "Àb");
}

}  // namespace
}  // namespace capsule
