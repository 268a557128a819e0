/*
 * Checks the small helpers that quote a string as JSON and read a u32 or a string from a parsed
 * value. A failed read must say what was found and what was expected, so the cases compare whole
 * messages.
 */
#include "plugin_api/json_value.hpp"

#include <gtest/gtest.h>

#include "tests/unit/host/bridge/json_body.hpp"

namespace capsule::plugin_api::json_value {
namespace {

using nlohmann::json;

TEST(Quote, WritesTheSameStringAsTheJsonWriter) {
  for (const char* text : {"", "plain", "quote \" and \\ backslash", "\b\f\n\r\t", "\x01\x1F\x7F",
                           "\xE4\xBA\x91 \xE2\x80\xA8", "</script>"}) {
    // The library's dump() is the reference; "</script>" shows that the slash is left unescaped.
    EXPECT_EQ(quote(text), json(text).dump()) << text;
  }
  // The explicit length keeps the zero byte inside the view; a plain literal would end at "a".
  EXPECT_EQ(quote(std::string_view("a\0b", 3)), R"("a\u0000b")");
  // The invalid byte 0xFF becomes U+FFFD, which is EF BF BD in UTF-8, where the library's default
  // dump() would throw.
  EXPECT_EQ(quote("bad \xFF end"), "\"bad \xEF\xBF\xBD end\"");
}

// Each value's reading as a u32, or the error that names what was found.
TEST(ReadU32, AcceptsOnlyIntegersInRangeAndNamesWhatItFound) {
  const struct {
    const char* text;
    const char* read;
  } cases[] = {
      {"0", "0"},
      {"4294967295", "4294967295"},
      {"4294967296", "invalid value: integer `4294967296`, expected u32"},
      {"18446744073709551615", "invalid value: integer `18446744073709551615`, expected u32"},
      {"-1", "invalid value: integer `-1`, expected u32"},
      {"-0", "0"},
      {"1.0", "invalid type: floating point `1.0`, expected u32"},
      {"1e21", "invalid type: floating point `1e+21`, expected u32"},
      {"true", "invalid type: boolean `true`, expected u32"},
      {"null", "invalid type: null, expected u32"},
      {R"("7\u001f")", R"(invalid type: string "7\u001f", expected u32)"},
      {"[1]", "invalid type: sequence, expected u32"},
      {R"({"a":1})", "invalid type: map, expected u32"},
  };
  for (const auto& c : cases) {
    const auto document = host::bridge::fakes::json_body(json::parse(c.text));
    const auto read = read_u32(document.value());
    // Puts success and failure into one string, so a single column serves both: 4294967295 reads
    // as its digits, and 4294967296 as the error text.
    EXPECT_EQ(read ? std::to_string(*read) : read.error().message, c.read) << c.text;
  }
}

TEST(ReadString, CopiesTheTextOrNamesWhatItFound) {
  // Multi-byte text, a quote and a backslash must come back as the plain characters, without JSON
  // escapes.
  const auto text = host::bridge::fakes::json_body("caf\xC3\xA9 \"\\");
  EXPECT_EQ(*read_string(text.value()), "caf\xC3\xA9 \"\\");
  const auto number = host::bridge::fakes::json_body(5);
  EXPECT_EQ(read_string(number.value()).error().message,
            "invalid type: integer `5`, expected a string");
}

}  // namespace
}  // namespace capsule::plugin_api::json_value
