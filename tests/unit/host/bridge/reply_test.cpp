/*
 * Checks how a command's outcome is turned into what the page receives, either an HTTP response or
 * a script. scheme_reply puts the outcome in headers and the value in the body, while
 * fallback_reply_script picks one of two callback ids and writes the value as a JavaScript
 * argument. That argument comes in two forms, a plain literal or a quoted text given to
 * JSON.parse, and the change between them depends on size and on the first character. Expected
 * values are mostly exact texts, so a change of spacing or escaping fails here too.
 */
#include "host/bridge/reply.hpp"

#include <gtest/gtest.h>

namespace capsule::host::bridge {
namespace {

using nlohmann::json;

// A page on another origin can read the reply only with the first header, and its script can see
// Shell-Response only because the second one names it.
void expect_cors(const HttpResponse& response) {
  EXPECT_EQ(response.headers.get("Access-Control-Allow-Origin"), "*");
  EXPECT_EQ(response.headers.get("Access-Control-Expose-Headers"), "Shell-Response");
}

// The status is 200 for errors as well: a command that failed was still answered, and only
// Shell-Response tells the two apart.
TEST(SchemeReply, CarriesTheOutcomeInHeaders) {
  struct Case {
    plugin_api::InvokeResponse response;
    const char* body;
    const char* type;
    const char* outcome;
  } cases[] = {
      {plugin_api::ok_response(json{{"a", 1}}), R"({"a":1})", "application/json", "ok"},
      {plugin_api::raw_response(std::string("\x00\x01", 2)), "", "application/octet-stream", "ok"},
      {plugin_api::error_response("Command x not found"), R"("Command x not found")",
       "application/json", "error"},
      {plugin_api::error_value_response(json{{"code", 3}}), R"({"code":3})", "application/json",
       "error"},
  };
  for (auto& c : cases) {
    // This must be worked out before the move below, which leaves c.response in an unspecified
    // state.
    const bool raw =
        std::holds_alternative<plugin_api::ResponseBody>(c.response) &&
        std::get<plugin_api::ResponseBody>(c.response).kind == plugin_api::ResponseBody::Kind::raw;
    const HttpResponse response = scheme_reply(std::move(c.response));
    EXPECT_EQ(response.status, 200);
    expect_cors(response);
    EXPECT_EQ(response.headers.get("Content-Type"), c.type);
    EXPECT_EQ(response.headers.get("Shell-Response"), c.outcome);
    if (raw) {
      // The raw row's body field is left empty because a const char* would end at the leading zero
      // byte, so the two bytes are compared here with an explicit length.
      EXPECT_EQ(response.body, std::string("\x00\x01", 2));
    } else {
      EXPECT_EQ(response.body, c.body);
    }
  }
}

TEST(SchemeReply, TextResponsesCarryCorsToo) {
  const HttpResponse response = scheme_text_response(405, "only POST and OPTIONS are allowed");
  EXPECT_EQ(response.status, 405);
  expect_cors(response);
  EXPECT_EQ(response.headers.get("Content-Type"), "text/plain");
  // The header's absence tells the page that no command produced this answer.
  EXPECT_FALSE(response.headers.get("Shell-Response"));
}

TEST(Responses, AValueThatCannotBeWrittenBecomesAnError) {
  // A lone 0xFF is never valid UTF-8, so the value has no JSON text and the call that should
  // report success yields the error alternative instead.
  const auto response = plugin_api::ok_response(json("bad \xFF utf-8"));
  ASSERT_TRUE(std::holds_alternative<plugin_api::InvokeError>(response));
  EXPECT_NE(std::get<plugin_api::InvokeError>(response).json.find("invalid UTF-8"),
            std::string::npos);
  // Error texts may quote the page's bytes; they are still written.
  const auto error = plugin_api::error_response("bad \xFF");
  // The bad byte is replaced by U+FFFD, whose UTF-8 form is the three bytes EF BF BD.
  EXPECT_EQ(std::get<plugin_api::InvokeError>(error).json, "\"bad \xEF\xBF\xBD\"");
}

TEST(FallbackReply, CallsTheCallbackForTheOutcome) {
  EXPECT_EQ(fallback_reply_script(plugin_api::ok_response(json{{"a", 1}}), 7, 8),
            R"(window.__SHELL_INTERNALS__.runCallback(7, {"a":1}))");
  // Bytes are written as unsigned numbers, so 0xFF is 255 and not -1.
  EXPECT_EQ(fallback_reply_script(plugin_api::raw_response(std::string("\x00\x7F\xFF", 3)), 7, 8),
            "window.__SHELL_INTERNALS__.runCallback(7, [0,127,255])");
  EXPECT_EQ(fallback_reply_script(plugin_api::error_response("no"), 7, 8),
            R"(window.__SHELL_INTERNALS__.runCallback(8, "no"))");
}

// The size must be at least 4, because the subtraction is unsigned and would wrap to a huge count
// below that.
std::string json_array_of_size(std::size_t size) {
  // ["xxxx"] is the string's length plus four.
  return "[\"" + std::string(size - 4, 'x') + "\"]";
}

TEST(FallbackReply, LargeObjectsAndArraysGoThroughJsonParse) {
  // The limit is inclusive: 10240 bytes stay a plain literal, and one byte more goes through
  // JSON.parse.
  EXPECT_EQ(callback_argument(json_array_of_size(10240)), json_array_of_size(10240));
  const std::string larger = json_array_of_size(10241);
  EXPECT_EQ(callback_argument(larger), "JSON.parse('" + larger + "')");
  // A large string stays a literal: only objects and arrays are parsed.
  const std::string text = "\"" + std::string(20000, 'x') + "\"";
  EXPECT_EQ(callback_argument(text), text);
  const std::string object = R"({"k":")" + std::string(20000, 'x') + "\"}";
  EXPECT_TRUE(callback_argument(object).starts_with("JSON.parse('{"));
}

TEST(FallbackReply, TheLiteralEscapesBackslashesAndQuotes) {
  // The trailing spaces push the text over the limit without changing its JSON value. The page
  // undoes two layers, first the JavaScript literal and then the JSON, so each backslash is
  // doubled, while double quotes need no escape inside single quotes.
  const std::string value = R"(["it's \"a\" \\ path"])" + std::string(10240, ' ');
  const std::string argument = callback_argument(value);
  EXPECT_TRUE(argument.starts_with(R"(JSON.parse('["it\'s \\"a\\" \\\\ path"])")) << argument;
}

TEST(FallbackReply, TheLiteralEscapesAtEitherEndAndSideBySide) {
  const std::string padding(10240, ' ');
  // This input is not valid JSON, yet it is wrapped all the same: the choice rests on the text's
  // start and size, not on parsing it. Line breaks must be escaped because a quoted JavaScript
  // string cannot contain them raw.
  EXPECT_EQ(callback_argument("['\\\n\r" + padding + "\r\n\\']"),
            "JSON.parse('[\\'\\\\\\n\\r" + padding + "\\r\\n\\\\\\']')");
  EXPECT_EQ(
      fallback_reply_script(plugin_api::ok_response(json::array({"'", padding})), 7, 8),
      "window.__SHELL_INTERNALS__.runCallback(7, JSON.parse('[\"\\'\",\"" + padding + "\"]'))");
}

TEST(FallbackReply, TheLiteralEscapesAtEveryPlace) {
  // The text is scanned eight bytes at a time: each escape at each offset of a word.
  const std::string padding(10240, ' ');
  for (const char special : {'\\', '\'', '\n', '\r'}) {
    const std::string escaped = {'\\', special == '\n' ? 'n' : special == '\r' ? 'r' : special};
    // Position 0 must stay the bracket that selects JSON.parse. Positions 1 to 19 reach each of
    // the eight offsets in a word at least twice, for example offset 3 at 3, 11 and 19.
    for (std::size_t at = 1; at < 20; ++at) {
      std::string text = "[" + std::string(19, 'x') + padding + "]";
      text[at] = special;
      std::string expected = text;
      expected.replace(at, 1, escaped);
      EXPECT_EQ(callback_argument(text), "JSON.parse('" + expected + "')") << at;
    }
  }
}

TEST(FallbackReply, BytesAsJsonArray) {
  std::string every;
  std::string expected = "[";
  for (int byte = 0; byte < 256; ++byte) {
    // Where char is signed, values from 128 up become negative here, so this loop catches a
    // conversion that forgets to go back to unsigned.
    every.push_back(static_cast<char>(byte));
    expected += (byte == 0 ? "" : ",") + std::to_string(byte);
  }
  EXPECT_EQ(bytes_as_json_array(every), expected + "]");
  EXPECT_EQ(bytes_as_json_array(""), "[]");
  EXPECT_EQ(bytes_as_json_array(std::string("\x00", 1)), "[0]");
  EXPECT_EQ(bytes_as_json_array("\x01\x80\xFF"), "[1,128,255]");
}

}  // namespace
}  // namespace capsule::host::bridge
