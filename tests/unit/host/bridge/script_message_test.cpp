/*
 * Checks how a call posted by the page as one JSON text becomes the same kind of call that the
 * scheme requests give. The command, callback ids, key, headers and payload come from the text,
 * while the caller's URL is handed in by the host, so a message cannot name its own origin.
 * Failures are checked by exact wording, field by field. Accepted messages are also compared with
 * what nlohmann's parser reads from the same text, which serves as the reference for repeated
 * fields and odd numbers.
 */
#include "host/bridge/script_message.hpp"

#include <gtest/gtest.h>

namespace capsule::host::bridge {
namespace {

using nlohmann::json;

// The result is dereferenced unchecked, which holds only while this literal is a valid URL.
Url caller() { return *parse_url("https://capsule.example/page"); }

TEST(ScriptMessage, ParsesTheMessageShape) {
  // The callback is the largest 32-bit value and the error id the smallest, so both ends of the
  // range must pass. The unknown field "extra" is ignored, and the header is found below under a
  // lower-case name.
  const auto parsed = parse_script_message(
      R"({"cmd":"plugin:event|emit","callback":4294967295,"error":0,"payload":[1],
          "options":{"headers":{"Shell-Channel-Id":"3"},"customProtocolIpcBlocked":true},
          "__SHELL_INVOKE_KEY__":"key","extra":1})",
      caller());
  ASSERT_TRUE(parsed.ok()) << parsed.error().message;
  EXPECT_EQ(parsed->cmd, "plugin:event|emit");
  EXPECT_EQ(parsed->callback, 4294967295u);
  EXPECT_EQ(parsed->error, 0u);
  EXPECT_EQ(std::get<plugin_api::JsonDocument>(parsed->body).value().to_json(), "[1]");
  EXPECT_EQ(parsed->headers.get("shell-channel-id"), "3");
  EXPECT_EQ(parsed->invoke_key, "key");
  EXPECT_EQ(parsed->url, caller());
}

TEST(ScriptMessage, OptionsAreOptional) {
  // A missing, null or empty options object and null headers all mean the same: no headers.
  for (const char* options :
       {"", R"(,"options":null)", R"(,"options":{})", R"(,"options":{"headers":null})"}) {
    const std::string message = std::string(R"({"cmd":"c","callback":1,"error":2,"payload":null)") +
                                options + R"(,"__SHELL_INVOKE_KEY__":"k"})";
    const auto parsed = parse_script_message(message, caller());
    ASSERT_TRUE(parsed.ok()) << message << ": " << parsed.error().message;
    EXPECT_TRUE(parsed->headers.empty());
  }
}

TEST(ScriptMessage, ReportsWhatIsWrong) {
  // The wording separates a wrong kind from a wrong range: the string "2" is an invalid type,
  // while -1 and 4294967296 are integers and so invalid values. A bad header is named with its
  // path, as in headers.a. A top-level array is refused before any field is looked for.
  struct Case {
    const char* message;
    const char* reason;
  } cases[] = {
      {R"({"callback":1,"error":2,"payload":{},"__SHELL_INVOKE_KEY__":"k"})",
       "missing field `cmd`"},
      {R"({"cmd":1,"callback":1,"error":2,"payload":{},"__SHELL_INVOKE_KEY__":"k"})",
       "invalid type: integer `1`, expected a string in field `cmd`"},
      {R"({"cmd":"c","callback":-1,"error":2,"payload":{},"__SHELL_INVOKE_KEY__":"k"})",
       "invalid value: integer `-1`, expected u32 in field `callback`"},
      {R"({"cmd":"c","callback":4294967296,"error":2,"payload":{},"__SHELL_INVOKE_KEY__":"k"})",
       "invalid value: integer `4294967296`, expected u32 in field `callback`"},
      {R"({"cmd":"c","callback":1,"error":"2","payload":{},"__SHELL_INVOKE_KEY__":"k"})",
       "invalid type: string \"2\", expected u32 in field `error`"},
      {R"({"cmd":"c","callback":1,"error":2,"__SHELL_INVOKE_KEY__":"k"})",
       "missing field `payload`"},
      {R"({"cmd":"c","callback":1,"error":2,"payload":{}})",
       "missing field `__SHELL_INVOKE_KEY__`"},
      {R"({"cmd":"c","callback":1,"error":2,"payload":{},"options":{"headers":{"a":1}},)"
       R"("__SHELL_INVOKE_KEY__":"k"})",
       "invalid type: integer `1`, expected a string in field `headers.a`"},
      {R"({"cmd":"c","callback":1,"error":2,"payload":{},)"
       R"("options":{"customProtocolIpcBlocked":"yes"},"__SHELL_INVOKE_KEY__":"k"})",
       "invalid type: string \"yes\", expected a boolean in field `customProtocolIpcBlocked`"},
      {"[1]", "invalid type: sequence, expected a message map"},
  };
  for (const auto& c : cases) {
    const auto parsed = parse_script_message(c.message, caller());
    ASSERT_FALSE(parsed.ok()) << c.message;
    EXPECT_EQ(parsed.error().message, c.reason);
  }
  const auto broken = parse_script_message("{\"cmd\":", caller());
  ASSERT_FALSE(broken.ok());
  // The text is seven characters long, so the parser misses a value at column 8, just past the
  // end.
  EXPECT_NE(broken.error().message.find("line 1, column 8"), std::string::npos)
      << broken.error().message;
  // The message also lacks callback, error and key, yet the number is what gets reported: the
  // whole text is read before its fields are checked.
  const auto overflow = parse_script_message(R"({"cmd":"c","payload":-1e999})", caller());
  ASSERT_FALSE(overflow.ok());
  EXPECT_NE(overflow.error().message.find("number overflow"), std::string::npos)
      << overflow.error().message;
}

// A message's call is the one its reader's value names: the last of a repeated field, headers
// in name order, the payload as the reader's value; texts the checker refuses included.
TEST(ScriptMessage, TheCallIsTheReadersValue) {
  // The object is left open after a comma, so each case adds its payload and the closing brace.
  const std::string head = R"({"cmd":"c","callback":1,"error":2,"__SHELL_INVOKE_KEY__":"k",)";
  const std::string cases[] = {
      head +
          R"("payload":{"a":[1,2.5,-0,1e-400,18446744073709551615,"\u00e9\ud83d\ude00"],"a":3}})",
      head + R"("payload":null,"options":{"headers":{"b":"2","a":"1","b":"3"}}})",
      head + R"("payload":1,"options":{"headers":{},"customProtocolIpcBlocked":false}})",
      head + R"("payload":1,"options":{"customProtocolIpcBlocked":null,"headers":null}})",
      head + R"("payload":1,"cmd":"last","callback":7})",
      R"({"c\u006dd":"c","callback":1,"error":2,"__SHELL_INVOKE_KEY__":"k","payload":[]})",
      head + R"("payload":123456789012345678901234567890})",
      head + R"("payload":1})" + std::string("\0", 1),
      head + R"("payload":)" + std::string(127, '[') + std::string(127, ']') + "}",
  };
  for (const std::string& message : cases) {
    const auto parsed = parse_script_message(message, caller());
    ASSERT_TRUE(parsed.ok()) << message << ": " << parsed.error().message;
    const json read = json::parse(message);
    EXPECT_EQ(parsed->cmd, read["cmd"]) << message;
    EXPECT_EQ(parsed->callback, read["callback"]) << message;
    EXPECT_EQ(parsed->error, read["error"]) << message;
    EXPECT_EQ(parsed->invoke_key, read["__SHELL_INVOKE_KEY__"]) << message;
    EXPECT_EQ(parsed->url, caller()) << message;
    HttpHeaders headers;
    // The json value is const, and operator[] on a const object must not be given an absent key,
    // so each contains call has to come before its lookup.
    if (read.contains("options") && read["options"].is_object() &&
        read["options"].contains("headers") && read["options"]["headers"].is_object()) {
      // nlohmann keeps object members sorted by name with one value each, so the headers b, a, b
      // give a: 1 and then b: 3.
      for (const auto& [name, value] : read["options"]["headers"].items()) {
        headers.add(name, value.get<std::string>());
      }
    }
    EXPECT_EQ(parsed->headers.entries(), headers.entries()) << message;
    const plugin_api::JsonView payload = std::get<plugin_api::JsonDocument>(parsed->body).value();
    EXPECT_EQ(payload.to_value(), read["payload"]) << message;
    // The value check alone is not enough, because nlohmann treats 1 and 1.0 as equal. Comparing
    // the texts also catches a number that changed its kind.
    EXPECT_EQ(payload.to_json(), read["payload"].dump()) << message;
  }
  // Refused as the reader's value is refused: in the order of the fields' checks.
  const struct {
    std::string message;
    const char* reason;
  } refused[] = {
      {head + R"("payload":1,"callback":1.0})",
       "invalid type: floating point `1.0`, expected u32 in field `callback`"},
      {head + R"("payload":1,"options":[]})",
       "invalid type: sequence, expected a map in field `options`"},
      {head + R"("payload":1,"options":{"headers":{"b":1,"a":null}}})",
       "invalid type: null, expected a string in field `headers.a`"},
      {head + R"("payload":1,"options":{"customProtocolIpcBlocked":0,"headers":{"a":0}}})",
       "invalid type: integer `0`, expected a string in field `headers.a`"},
      {head + R"("payload":1,"options":{"customProtocolIpcBlocked":0}})",
       "invalid type: integer `0`, expected a boolean in field `customProtocolIpcBlocked`"},
      {head + R"("payload":)" + std::string(128, '[') + std::string(128, ']') + "}",
       "JSON nests deeper than 128 levels"},
      {R"({"cmd":"c","callback":1,"error":2,"payload":1})", "missing field `__SHELL_INVOKE_KEY__`"},
      {"[]", "invalid type: sequence, expected a message map"},
  };
  // Messages with two faults fix the order of the checks. With b and a both wrong, headers.a is
  // reported, since headers go in name order and not in text order. With a bad header and a bad
  // customProtocolIpcBlocked, the header comes first even though it is written last. The repeated
  // callback fails on its last value, 1.0, and 128 arrays plus the message object exceed the depth
  // limit by one.
  for (const auto& c : refused) {
    const auto parsed = parse_script_message(c.message, caller());
    ASSERT_FALSE(parsed.ok()) << c.message;
    EXPECT_EQ(parsed.error().message, c.reason) << c.message;
  }
}

}  // namespace
}  // namespace capsule::host::bridge
