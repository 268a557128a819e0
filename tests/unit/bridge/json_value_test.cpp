/*
 * Checks the quoting of strings as JSON and the strict reading of unsigned 32-bit numbers,
 * including the exact error texts.
 */
#include "plugin_api/json_value.hpp"

#include <gtest/gtest.h>

namespace capsule::bridge::json_value {
namespace {

using nlohmann::json;

TEST(Quote, WritesTheSameStringAsTheJsonWriter) {
  for (const char* text : {"", "plain", "quote \" and \\ backslash", "\b\f\n\r\t", "\x01\x1F\x7F",
                           "\xE4\xBA\x91 \xE2\x80\xA8", "</script>"}) {
    EXPECT_EQ(quote(text), json(text).dump()) << text;
  }
  // The length is passed explicitly so that the NUL is part of the text.
  EXPECT_EQ(quote(std::string_view("a\0b", 3)), R"("a\u0000b")");
  // The bad byte becomes U+FFFD; dump would throw here by default, so the result is spelled out.
  EXPECT_EQ(quote("bad \xFF end"), "\"bad \xEF\xBF\xBD end\"");
}

// The largest value, 4294967295, passes and one more fails. A float is refused by type, even a
// whole 1.0.
TEST(ReadU32, AcceptsOnlyIntegersInRange) {
  EXPECT_EQ(*read_u32(json(0)), 0u);
  EXPECT_EQ(*read_u32(json::parse("4294967295")), 4294967295u);
  EXPECT_EQ(read_u32(json::parse("4294967296")).error().message,
            "invalid value: integer `4294967296`, expected u32");
  EXPECT_EQ(read_u32(json(-1)).error().message, "invalid value: integer `-1`, expected u32");
  EXPECT_EQ(read_u32(json(1.0)).error().message,
            "invalid type: floating point `1.0`, expected u32");
  EXPECT_EQ(read_u32(json(true)).error().message, "invalid type: boolean `true`, expected u32");
  EXPECT_EQ(read_u32(json::array()).error().message, "invalid type: sequence, expected u32");
}

}  // namespace
}  // namespace capsule::bridge::json_value
