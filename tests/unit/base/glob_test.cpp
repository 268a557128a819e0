/*
 * Tests glob patterns, which are compiled first and then matched against a whole text. Compiling
 * refuses malformed patterns, so matching itself only answers yes or no.
 */
#include "base/glob.hpp"

#include <string>

#include <gtest/gtest.h>

namespace capsule {
namespace {

struct GlobCase {
  const char* pattern;
  const char* text;
  bool matches;
};

// Matching is case-sensitive and counts code points, so "?" takes the two bytes of "é" as one. In
// a class, "]" in first place and "-" in last place stand for themselves, and "*" loses its
// special meaning.
TEST(Glob, MatchesLabels) {
  const GlobCase cases[] = {
      {"main", "main", true},
      {"main", "Main", false},
      {"main", "main2", false},
      {"", "", true},
      {"", "main", false},
      {"*", "", true},
      {"*", "any label at all", true},
      {"m*n", "mn", true},
      {"m*n", "main", true},
      {"m*n", "mains", false},
      {"*a*b*", "xaybz", true},
      {"*a*b*", "ba", false},
      {"**", "x", true},
      {"?", "a", true},
      {"?", "é", true},
      {"?", "", false},
      {"?", "ab", false},
      {"win-[0-9]", "win-3", true},
      {"win-[0-9]", "win-x", false},
      {"[abc]x", "bx", true},
      {"[!a]x", "bx", true},
      {"[!a]x", "ax", false},
      {"[^a]x", "ax", false},
      {"[]a]", "]", true},
      {"[]a]", "a", true},
      {"[a-]", "-", true},
      {"[é-ë]", "ê", true},
      {"\\*", "*", true},
      {"\\*", "x", false},
      {"[*]", "*", true},
      {"[*]", "x", false},
  };
  for (const GlobCase& c : cases) {
    auto glob = Glob::compile(c.pattern);
    ASSERT_TRUE(glob.ok()) << c.pattern << ": " << glob.error().message;
    EXPECT_EQ(glob->matches(c.text), c.matches) << c.pattern << " ~ " << c.text;
  }
}

// A stray byte counts as one character for "?", but a truncated "é" does not equal the whole one.
TEST(Glob, BrokenUtf8InALabelMatchesOnlyWildcards) {
  auto any_one = Glob::compile("a?");
  ASSERT_TRUE(any_one.ok());
  EXPECT_TRUE(any_one->matches("a\xff"));
  auto exact = Glob::compile("a\xc3\xa9");
  ASSERT_TRUE(exact.ok());
  EXPECT_FALSE(exact->matches("a\xc3"));
}

TEST(Glob, ManyStarsDoNotBacktrackWithoutBound) {
  auto glob = Glob::compile("*a*a*a*a*a*a*a*a*b");
  ASSERT_TRUE(glob.ok());
  // The text has no "b", so plain backtracking would try every way to spread eight "a"s over 20000
  // places before giving up.
  EXPECT_FALSE(glob->matches(std::string(20000, 'a')));
  EXPECT_TRUE(glob->matches(std::string(20000, 'a') + "b"));
}

// In order: two unclosed classes, a trailing backslash, a reversed range and invalid UTF-8.
TEST(Glob, RefusesMalformedPatterns) {
  for (const char* pattern : {"[abc", "[!", "main\\", "[z-a]", "bad\xff"}) {
    EXPECT_FALSE(Glob::compile(pattern).ok()) << pattern;
  }
}

TEST(Glob, KeepsItsPatternText) {
  auto glob = Glob::compile("win-*");
  ASSERT_TRUE(glob.ok());
  EXPECT_EQ(glob->pattern(), "win-*");
}

}  // namespace
}  // namespace capsule
