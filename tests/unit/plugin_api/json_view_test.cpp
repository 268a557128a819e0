#include "plugin_api/json_view.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/bridge/page_json.hpp"
#include "plugin_api/json_text.hpp"

namespace capsule::plugin_api {
namespace {

using nlohmann::json;

// Every view below `view` agrees with the value it gives: its text is what the reader's writer
// writes for that value.
void expect_every_view_agrees(JsonView view, const std::string& label) {
  EXPECT_EQ(view.to_json(), write_json(view.to_value())) << label;
  for (const JsonView element : view.elements()) expect_every_view_agrees(element, label);
  for (const JsonMember member : view.members()) expect_every_view_agrees(member.value, label);
}

// Text a page may send, non-canonical forms above all: the view's text is dump()'s of the
// reader's value, byte for byte, and so is the value.
TEST(JsonView, WritesWhatTheReadersWriterWrites) {
  const std::string cases[] = {
      "null",
      "true",
      "false",
      "0",
      "-0",
      "7",
      "-7",
      "18446744073709551615",
      "9223372036854775807",
      "9223372036854775808",
      "-9223372036854775808",
      "1.0",
      "-0.0",
      "1e21",
      "1E+2",
      "1e-7",
      "0.1",
      "1.5e300",
      "4.9e-324",
      "1e-400",
      "123456789.123456789",
      "\"\"",
      R"("\u001f\u0000\b\f\n\r\t\"\\\/")",
      R"("\u00e9\ud83d\ude00 \u2028 )"
      "\xE4\xBA\x91\"",
      "\"\x7F\"",
      "[]",
      "{}",
      " [ 1 , [ ] , { } ] ",
      R"({"b":1,"a":2,"b":3})",
      R"({"z":{"y":1,"x":[{"d":1,"c":2,"d":3}]},"a":null})",
      R"({"":0,"a":1,"A":2,"\u00e9":3,"e":4})",
      R"({"k":1,"k":2,"k":3,"j":4,"k":5})",
      // The checker's refusals that the reader takes, kept through the reader's value.
      "123456789012345678901234567890",
      "-9223372036854775809",
      std::string(128, '[') + std::string(128, ']'),
      [] {
        std::string objects;
        for (int i = 0; i < 128; ++i) objects += "{\"k\":";
        return objects + "1" + std::string(128, '}');
      }(),
  };
  for (const std::string& text : cases) {
    const auto document = host::bridge::parse_page_json(text);
    ASSERT_TRUE(document.ok()) << text << ": " << document.error().message;
    const json read = json::parse(text);
    EXPECT_EQ(document->value().to_value(), read) << text;
    EXPECT_EQ(document->value().to_json(), read.dump()) << text;
    expect_every_view_agrees(document->value(), text.substr(0, 60));
  }
  // Many members out of order, past the sort that works in place.
  std::string text = "{";
  for (int i = 99; i >= 0; --i) {
    text += "\"m" + std::to_string(i % 40) + "\":" + std::to_string(i) + (i == 0 ? "}" : ",");
  }
  const auto document = host::bridge::parse_page_json(text);
  EXPECT_EQ(document->value().to_json(), json::parse(text).dump());
}

TEST(JsonView, ReadsTypesAndMembersAsThePageWroteThem) {
  const auto document = host::bridge::parse_page_json(
      R"({"s":"t\u00e9","n":-3,"u":18446744073709551615,"f":2.5,"b":true,"z":null,)"
      R"("a":[1,"two"],"s":"last"})");
  ASSERT_TRUE(document.ok());
  const JsonView root = document->value();
  EXPECT_EQ(root.type(), JsonView::Type::object);
  EXPECT_EQ(root.member("s")->string(), "last");
  EXPECT_EQ(root.member("n")->signed_integer(), -3);
  EXPECT_FALSE(root.member("n")->unsigned_integer());
  EXPECT_EQ(root.member("u")->unsigned_integer(), UINT64_MAX);
  EXPECT_FALSE(root.member("u")->signed_integer());
  EXPECT_EQ(root.member("u")->type(), JsonView::Type::integer);
  EXPECT_EQ(root.member("f")->floating(), 2.5);
  EXPECT_FALSE(root.member("n")->floating());
  EXPECT_EQ(root.member("b")->boolean(), true);
  EXPECT_TRUE(root.member("z")->is_null());
  EXPECT_FALSE(root.member("absent"));
  EXPECT_FALSE(root.member("a")->member("0"));
  EXPECT_FALSE(root.member("a")->string());

  std::vector<std::string> elements;
  for (const JsonView element : root.member("a")->elements()) {
    elements.push_back(element.to_json());
  }
  EXPECT_EQ(elements, (std::vector<std::string>{"1", "\"two\""}));
  std::vector<std::string> keys;
  for (const JsonMember member : root.members()) keys.emplace_back(member.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"s", "n", "u", "f", "b", "z", "a", "s"}));
  EXPECT_TRUE(root.member("s")->members().begin() == root.member("s")->members().end());
  EXPECT_TRUE(root.elements().begin() == root.elements().end());

  EXPECT_TRUE(JsonView::null().is_null());
  EXPECT_EQ(JsonView::null().to_json(), "null");
}

// A document moves with its call; its views stay valid, and a member can be what it carries.
TEST(JsonDocument, MovesWithItsViewsAndCarriesAMember) {
  auto parsed = host::bridge::parse_page_json(R"({"cmd":"c","payload":{"x":[1,2]}})");
  ASSERT_TRUE(parsed.ok());
  JsonDocument document = std::move(*parsed);
  const JsonView payload = *document.value().member("payload");
  JsonDocument moved = std::move(document).carrying(payload);
  EXPECT_EQ(moved.value().to_json(), R"({"x":[1,2]})");
  EXPECT_EQ(payload.to_json(), R"({"x":[1,2]})");
  EXPECT_TRUE(JsonDocument().value().is_null());
}

}  // namespace
}  // namespace capsule::plugin_api
