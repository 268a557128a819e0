#include "host/bridge/page_json.hpp"

#include <gtest/gtest.h>

#include <string>

#include "host/bridge/sized_json_parser.hpp"

namespace capsule::host::bridge {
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
      EXPECT_EQ(parsed->value().to_json(), nlohmann::json::parse(nested(c.depth, c.objects)).dump())
          << label;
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

// What the reader says of text it refuses.
std::string reader_error(const std::string& text) {
  try {
    [[maybe_unused]] const auto value = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    return e.what();
  }
  return "<accepted>";
}

// The parse takes what the reader takes, read in place or through a copy, and gives the
// reader's error for the rest.
TEST(PageJson, TakesWhatTheReaderTakes) {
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
      // Larger than the thread's kept parser.
      "[\"" + std::string(3 << 20, 'x') + "\"]",
      "[\"" + std::string(3 << 20, 'x') + "]",
  };
  for (const std::string& text : cases) {
    const std::string label = text.substr(0, 40);
    const std::string error = reader_error(text);
    // In place, with text of another meaning in the spare capacity.
    std::string spacious = text;
    spacious.resize(text.size() + kPageJsonSpare, '[');
    spacious.resize(text.size());
    for (const std::string* form : {&text, const_cast<const std::string*>(&spacious)}) {
      const auto parsed = parse_page_json(*form);
      ASSERT_EQ(parsed.ok(), error == "<accepted>") << label;
      if (parsed) {
        EXPECT_EQ(parsed->value().to_value(), nlohmann::json::parse(text)) << label;
      } else {
        EXPECT_EQ(parsed.error().message, error) << label;
      }
    }
  }
}

// The value is the reader's own, number types included.
TEST(PageJson, ValuesAreTheReaders) {
  const std::string cases[] = {
      "0",
      "5",
      "-5",
      "18446744073709551615",
      "9223372036854775807",
      "9223372036854775808",
      "-9223372036854775808",
      "1.0",
      "-0.0",
      "1e2",
      "0.1",
      "1e-400",
      "-1e-400",
      "1.7976931348623157e308",
      "4.9e-324",
      "true",
      "null",
      "\"\"",
      "[]",
      "{}",
      "\"\\u00e9\\ud83d\\ude00\\u0000\\n\"",
      " {\"b\": [1, -1, 1.5], \"a\": {\"a\": 1, \"a\": 2}} ",
  };
  for (const std::string& text : cases) {
    const auto parsed = parse_page_json(text);
    ASSERT_TRUE(parsed.ok()) << text;
    const nlohmann::json read = parsed->value().to_value();
    const nlohmann::json expected = nlohmann::json::parse(text);
    EXPECT_EQ(read.dump(), expected.dump()) << text;
    EXPECT_EQ(read.type(), expected.type()) << text;
    if (read.is_object() && read.contains("b")) {
      for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(read["b"][i].type(), expected["b"][i].type()) << text;
      }
    }
  }
  // Longer than the thread's parser keeps: a parser of its own, its document the call's.
  const std::string longest = "[\"" + std::string(17 << 20, 'x') + "\",1]";
  EXPECT_EQ(parse_page_json(longest)->value().to_json(), longest);
  // The one difference: the checker does not see the sign of a zero integer, which the reader
  // keeps only in the number's type (signed for "-0"); value and text are the same.
  EXPECT_EQ(parse_page_json("-0")->value().to_json(), "0");
  EXPECT_EQ(parse_page_json("-0")->value().to_value(), nlohmann::json::parse("-0"));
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
    EXPECT_EQ(parse_page_json(step.text).ok(), step.accepted) << step.text.size();
    SizedJsonParser<kMaxPageJsonDepth> sized(step.text.size());
    EXPECT_EQ(sized.get()->capacity(), step.capacity) << step.text.size();
  }
}

}  // namespace
}  // namespace capsule::host::bridge
