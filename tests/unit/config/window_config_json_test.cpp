/*
 * Checks how a window's JSON settings become a typed configuration. Most tests parse a text and
 * compare the resulting fields: defaults, alternative key spellings, and values that come in
 * several forms. The rest feed wrong input and compare the error, which has to lead the reader to
 * the key or the position at fault. A shared helper handles the texts that are expected to parse.
 */
#include "config/window_config_json.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace capsule::config {
namespace {

using nlohmann::json;

// On an error the message is added to the failure and a default configuration is returned, so the
// calling test can go on with its other checks.
WindowConfig parsed(const char* text) {
  auto result = window_config_from_json_text(text);
  EXPECT_TRUE(result.ok()) << text << ": " << (result.ok() ? "" : result.error().message);
  return result.ok() ? *result : WindowConfig{};
}

TEST(WindowConfigJson, EmptyObjectTakesEveryDefault) {
  const WindowConfig window = parsed("{}");
  // Equality alone would still hold if a default changed on both sides, so the values below are
  // spelled out.
  EXPECT_EQ(window, WindowConfig{});
  EXPECT_EQ(window.label, "main");
  EXPECT_TRUE(window.create);
  EXPECT_EQ(window.width, 800);
  EXPECT_EQ(window.height, 600);
  EXPECT_FALSE(window.center);
  EXPECT_EQ(window.url, WebviewUrl{AppPath{"index.html"}});
}

TEST(WindowConfigJson, CamelCaseHyphenatedAndSnakeCaseForms) {
  const WindowConfig camel = parsed(R"({"minWidth": 375, "titleBarStyle": "overlay",
      "zoomHotkeysEnabled": true, "disableInputAccessoryView": true, "windowClassname": "w",
      "dragDropEnabled": false, "alwaysOnTop": true})");
  const WindowConfig hyphenated = parsed(R"({"min-width": 375, "title-bar-style": "overlay",
      "zoom-hotkeys-enabled": true, "disable-input-accessory-view": true, "windowClassname": "w",
      "drag-drop-enabled": false, "always-on-top": true})");
  // Comparing whole configurations also catches a key that works in one spelling only. The checks
  // after it are needed because two texts whose keys were all ignored would be equal too.
  EXPECT_EQ(camel, hyphenated);
  EXPECT_EQ(camel.min_width, 375);
  EXPECT_EQ(camel.title_bar_style, TitleBarStyle::overlay);
  EXPECT_TRUE(camel.zoom_hotkeys_enabled);
  EXPECT_TRUE(camel.disable_input_accessory_view);
  EXPECT_FALSE(camel.drag_drop_enabled);
  EXPECT_TRUE(camel.always_on_top);

  EXPECT_TRUE(parsed(R"({"disable_input_accessory_view": true})").disable_input_accessory_view);
  // The class name has no second form: its hyphenated spelling is an unknown key.
  EXPECT_FALSE(parsed(R"({"window-classname": "w"})").window_classname);
}

// An unknown style is no error and becomes `visible`, unlike an unknown `theme`, which a later
// test expects to be refused.
TEST(WindowConfigJson, TitleBarStyleIgnoresCaseAndFallsBackToVisible) {
  const std::pair<const char*, TitleBarStyle> cases[] = {
      {"transparent", TitleBarStyle::transparent}, {"TRANSPARENT", TitleBarStyle::transparent},
      {"Overlay", TitleBarStyle::overlay},         {"visible", TitleBarStyle::visible},
      {"anything else", TitleBarStyle::visible},
  };
  for (const auto& [text, style] : cases) {
    EXPECT_EQ(window_config_from_json(json{{"titleBarStyle", text}})->title_bar_style, style)
        << text;
  }
}

TEST(WindowConfigJson, UrlFormsAndCompoundValues) {
  const WindowConfig window = parsed(R"({
      "url": "https://capsule.keplow.com/", "preventOverflow": {"width": 10, "height": 20},
      "backgroundColor": "#10203080", "trafficLightPosition": {"x": 1, "y": 2},
      "windowEffects": {"effects": ["blur"], "radius": 4, "color": [1, 2, 3]},
      "dataStoreIdentifier": [0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15],
      "theme": "dark", "backgroundThrottling": "suspend", "scrollBarStyle": "fluentOverlay",
      "x": 5, "y": null, "devtools": true})");
  ASSERT_TRUE(std::holds_alternative<ExternalUrl>(window.url));
  EXPECT_EQ(std::get<ExternalUrl>(window.url).url.href(), "https://capsule.keplow.com/");
  // The inner parentheses keep the macro from splitting its arguments at the comma between the
  // braces.
  EXPECT_EQ(window.prevent_overflow, PreventOverflow{(PreventOverflowMargin{10, 20})});
  // The eight digits are read in pairs, with the last one as alpha: 10, 20, 30 and 80, all
  // hexadecimal.
  EXPECT_EQ(window.background_color, (Color{0x10, 0x20, 0x30, 0x80}));
  EXPECT_EQ(window.traffic_light_position, (platform::LogicalPosition{1, 2}));
  ASSERT_TRUE(window.window_effects);
  EXPECT_EQ(window.window_effects->effects, std::vector<std::string>{"blur"});
  // Three numbers without an alpha give an opaque colour, so 255 is filled in.
  EXPECT_EQ(window.window_effects->color, (Color{1, 2, 3, 255}));
  // The array has 16 bytes, so index 15 is the last one.
  EXPECT_EQ((*window.data_store_identifier)[15], 15);
  EXPECT_EQ(window.theme, platform::Theme::dark);
  EXPECT_EQ(window.background_throttling, BackgroundThrottling::suspend);
  EXPECT_EQ(window.scroll_bar_style, ScrollBarStyle::fluent_overlay);
  EXPECT_EQ(window.x, 5);
  // A null leaves this optional value unset. For `label`, which always has a value, null is an
  // error.
  EXPECT_FALSE(window.y);
  EXPECT_EQ(window.devtools, true);

  EXPECT_TRUE(
      std::holds_alternative<CustomProtocolUrl>(parsed(R"({"url": "shell://localhost/a"})").url));
  EXPECT_EQ(parsed(R"({"url": "pages/start.html"})").url, WebviewUrl{AppPath{"pages/start.html"}});
  // This key takes either a boolean or an object with margins.
  EXPECT_EQ(parsed(R"({"preventOverflow": true})").prevent_overflow, PreventOverflow{true});
}

// Errors use the camel case name whatever the input used, so `min-height` is reported as
// `minHeight`. A nested value is named by its path, as in `preventOverflow.width`. Two spellings
// of one key count as a duplicate, so neither silently wins.
TEST(WindowConfigJson, WrongValuesGetErrorsThatNameTheKey) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"width": "800"})", "invalid type for `width`: expected a number, found a string"},
      {R"({"center": 1})", "invalid type for `center`: expected a boolean, found a number"},
      {R"({"min-height": true})",
       "invalid type for `minHeight`: expected a number, found a boolean"},
      {R"({"label": null})", "invalid type for `label`: expected a string, found null"},
      {R"({"theme": "blue"})",
       "invalid value for `theme`: unknown variant `blue`, expected one of `light`, `dark`"},
      {R"({"preventOverflow": {"width": -1, "height": 2}})",
       "invalid type for `preventOverflow.width`: expected an unsigned 32-bit integer, found a "
       "number"},
      {R"({"backgroundColor": "#12"})",
       "invalid value for `backgroundColor`: `#12` is not a #rrggbb or #rrggbbaa colour"},
      {R"({"dataStoreIdentifier": [1, 2]})",
       "invalid type for `dataStoreIdentifier`: expected an array of 16 bytes, found an array"},
      {R"({"minWidth": 1, "min-width": 2})", "duplicate field `minWidth`"},
      {R"([])", "invalid type for `window`: expected an object, found an array"},
  };
  for (const auto& [text, message] : cases) {
    auto result = window_config_from_json_text(text);
    ASSERT_FALSE(result.ok()) << text;
    // The full text is compared, so any rewording of a message has to be repeated here.
    EXPECT_EQ(result.error().message, message) << text;
  }
}

TEST(WindowConfigJson, MalformedTextNamesLineAndColumn) {
  // On the second line two spaces, the quoted key, the colon and a space fill columns 1 to 11, so
  // the unexpected comma is at column 12.
  auto result = window_config_from_json_text("{\n  \"width\": ,\n}");
  ASSERT_FALSE(result.ok());
  EXPECT_NE(result.error().message.find("line 2, column 12"), std::string::npos)
      << result.error().message;
  // The syntax is valid, but 1e309 is beyond the largest double, about 1.8e308, and must be an
  // error and not become infinity.
  auto overflow = window_config_from_json_text(R"({"width": 1e309})");
  ASSERT_FALSE(overflow.ok());
  EXPECT_NE(overflow.error().message.find("number overflow"), std::string::npos)
      << overflow.error().message;
}

}  // namespace
}  // namespace capsule::config
