#include "host/bridge/page_json.hpp"
#include "host/bridge/sized_json_parser.hpp"

#include <gtest/gtest.h>

#include <string>

namespace capsule::bridge {
namespace {

// `depth` arrays or objects, one inside the other, around `core`.
std::string nested(int depth, bool objects, const std::string& core = "") {
  std::string text;
  for (int i = 0; i < depth; ++i) text += objects ? "{\"k\":" : "[";
  text += core.empty() ? (objects ? "null" : "") : core;
  for (int i = 0; i < depth; ++i) text += objects ? "}" : "]";
  return text;
}

TEST(PageJson, NestingIsLimitedTo128Levels) {
  constexpr const char* kTooDeep = "JSON nests deeper than 128 levels";
  const struct {
    int depth;
    bool objects;
    bool accepted;
  } cases[] = {
      {1, false, true},    {1, true, true},    {128, false, true},      {128, true, true},
      {129, false, false}, {129, true, false}, {100'000, false, false}, {100'000, true, false},
  };
  for (const auto& c : cases) {
    const std::string label =
        std::to_string(c.depth) + (c.objects ? " nested objects" : " nested arrays");
    const auto parsed = parse_page_json(nested(c.depth, c.objects));
    ASSERT_EQ(parsed.ok(), c.accepted) << label;
    if (c.accepted) {
      EXPECT_EQ(parsed->dump(), nlohmann::json::parse(nested(c.depth, c.objects)).dump()) << label;
    } else {
      EXPECT_EQ(parsed.error().message, kTooDeep) << label;
    }
  }
  // Arrays and objects count alike, brackets inside strings (after an escaped quote too) not at
  // all, and a deep value stays refused when the text around it is broken.
  EXPECT_TRUE(parse_page_json(nested(64, false, nested(64, true))).ok());
  EXPECT_FALSE(parse_page_json(nested(64, false, nested(65, true))).ok());
  EXPECT_TRUE(parse_page_json(nested(128, false, "\"\\\"" + std::string(1000, '[') + "\"")).ok());
  EXPECT_FALSE(parse_page_json(nested(64, false, R"("\\",)" + nested(65, false))).ok());
  EXPECT_EQ(parse_page_json(std::string(100'000, '[')).error().message, kTooDeep);
  // The reader ends the text at a NUL byte, so what follows one cannot be too deep.
  EXPECT_TRUE(parse_page_json(std::string("[0]\0", 4) + std::string(200, '[')).ok());
}

TEST(PageJson, OtherFailuresAreTheReadersMessages) {
  const auto broken = parse_page_json("[1,\n oops]");
  ASSERT_FALSE(broken.ok());
  EXPECT_NE(broken.error().message.find("line 2, column 2"), std::string::npos)
      << broken.error().message;
  const auto overflow = parse_page_json("[1e400]");
  ASSERT_FALSE(overflow.ok());
  EXPECT_NE(overflow.error().message.find("number overflow"), std::string::npos)
      << overflow.error().message;
}

// The check agrees with the reader on each text, and gives the reader's error.
TEST(PageJson, CheckingAgreesWithReading) {
  const std::string cases[] = {
      "{\"a\":[1,2.5,-0,1E+2,true,null,\"\\ud83d\\ude00\"]}",
      " [] ",
      "18446744073709551615",
      nested(128, false),
      // Refused by the checker, read by the reader.
      nested(128, true),
      "123456789012345678901234567890",
      "-9223372036854775809",
      std::string("{\"a\":1}\0trailing", 16),
      // Refused by both.
      "",
      "[1,2,]",
      "1 2",
      "[1e400]",
      "\"\\ud800\"",
      "\"\\udc00\"",
      "\"\xED\xA0\x80\"",
      std::string("\"a\0b\"", 5),
      "{\n  \"a\": 1,\n  oops\n}",
      nested(129, false),
      // Larger than the thread's kept parser.
      "[\"" + std::string(3 << 20, 'x') + "\"]",
      "[\"" + std::string(3 << 20, 'x') + "]",
  };
  for (const std::string& text : cases) {
    const std::string label = text.substr(0, 40);
    const auto read = parse_page_json(text);
    const auto checked = check_page_json(text);
    ASSERT_EQ(checked.ok(), read.ok()) << label;
    // Checked in place, with text of another meaning in the spare capacity.
    std::string spacious = text;
    spacious.resize(text.size() + 64, '[');
    spacious.resize(text.size());
    EXPECT_EQ(check_page_json(spacious).ok(), read.ok()) << label;
    if (!read.ok()) {
      EXPECT_EQ(checked.error().message, read.error().message) << label;
    }
  }
}

// The thread's parser grows for a large text, goes back with the next usual one, and keeps the
// depth limit at every size.
TEST(PageJson, TheThreadsParserFollowsTheTextsSize) {
  const std::string padding(3 << 20, ' ');
  const struct {
    std::string text;
    bool accepted;
    std::size_t capacity;
  } steps[] = {
      {nested(129, false), false, kUsualJsonParserCapacity},
      {nested(129, false) + padding, false, padding.size() + 258},
      {nested(128, false) + padding, true, padding.size() + 258},
      {nested(129, false), false, kUsualJsonParserCapacity},
      {nested(128, false), true, kUsualJsonParserCapacity},
  };
  for (const auto& step : steps) {
    EXPECT_EQ(check_page_json(step.text).ok(), step.accepted) << step.text.size();
    EXPECT_EQ(sized_json_parser<kMaxPageJsonDepth>(step.text.size())->capacity(), step.capacity)
        << step.text.size();
  }
}

}  // namespace
}  // namespace capsule::bridge
