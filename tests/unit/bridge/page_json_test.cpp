#include "host/bridge/page_json.hpp"

#include <gtest/gtest.h>

#include <string>

#include "host/bridge/sized_json_parser.hpp"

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

// The value is the reader's own, number types included.
TEST(PageJson, ValuesAreTheReaders) {
  const std::string cases[] = {
      "0", "5", "-5", "18446744073709551615", "9223372036854775807", "9223372036854775808",
      "-9223372036854775808", "1.0", "-0.0", "1e2", "0.1", "1e-400", "-1e-400",
      "1.7976931348623157e308", "4.9e-324", "true", "null", "\"\"", "[]", "{}",
      "\"\\u00e9\\ud83d\\ude00\\u0000\\n\"", " {\"b\": [1, -1, 1.5], \"a\": {\"a\": 1, \"a\": 2}} ",
  };
  for (const std::string& text : cases) {
    const auto read = parse_page_json(text);
    ASSERT_TRUE(read.ok()) << text;
    const nlohmann::json expected = nlohmann::json::parse(text);
    EXPECT_EQ(read->dump(), expected.dump()) << text;
    EXPECT_EQ(read->type(), expected.type()) << text;
    if (read->is_object() && read->contains("b")) {
      for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ((*read)["b"][i].type(), expected["b"][i].type()) << text;
      }
    }
  }
  // Longer than the thread's parser keeps: a parser of its own, alive while the value is built.
  const std::string longest = "[\"" + std::string(17 << 20, 'x') + "\",1]";
  EXPECT_EQ(parse_page_json(longest)->dump(), longest);
  // The one difference: the checker does not see the sign of a zero integer, which the reader
  // keeps only in the number's type (signed for "-0"); value and text are the same.
  EXPECT_EQ(parse_page_json("-0")->dump(), "0");
  EXPECT_EQ(*parse_page_json("-0"), nlohmann::json::parse("-0"));
}

// A call's body reads the same with or without the check's spare after it, errors included.
TEST(PageJson, ACallsBodyReadsAsItsText) {
  for (const std::string text : {"{\"a\": [1, \"two\", null]}", "[1,\n oops]", "[1e400]"}) {
    const auto expected = parse_page_json(text);
    for (const bool spare : {false, true}) {
      UnreadJson body{text, {}};
      if (spare) body.text.reserve(text.size() + kPageJsonCheckSpare);
      const auto read = read_call_json(body);
      ASSERT_EQ(read.ok(), expected.ok()) << text;
      if (read) {
        EXPECT_EQ(*read, *expected) << text;
      } else {
        EXPECT_EQ(read.error().message, expected.error().message) << text;
      }
    }
  }
}

// A member of checked text: the last of its name, as the reader keeps it.
TEST(PageJson, ACallsMemberReadsAsTheReadersMember) {
  const std::string text = R"({"payload":1,"cmd":"c","payload":{"b":[true,"\u00e9"]}})";
  EXPECT_EQ(*read_call_json(UnreadJson{text, "payload"}), nlohmann::json::parse(text)["payload"]);
  EXPECT_FALSE(read_call_json(UnreadJson{text, "absent"}).ok());
  EXPECT_FALSE(read_call_json(UnreadJson{"[1]", "payload"}).ok());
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
      {nested(129, false), false, SizedJsonParser<kMaxPageJsonDepth>::kUsualCapacity},
      {nested(129, false) + padding, false, padding.size() + 258},
      {nested(128, false) + padding, true, padding.size() + 258},
      {nested(129, false), false, SizedJsonParser<kMaxPageJsonDepth>::kUsualCapacity},
      {nested(128, false), true, SizedJsonParser<kMaxPageJsonDepth>::kUsualCapacity},
  };
  for (const auto& step : steps) {
    EXPECT_EQ(check_page_json(step.text).ok(), step.accepted) << step.text.size();
    SizedJsonParser<kMaxPageJsonDepth> sized(step.text.size());
    EXPECT_EQ(sized.get()->capacity(), step.capacity) << step.text.size();
  }
}

}  // namespace
}  // namespace capsule::bridge
