/*
 * Turns a JSON object into a WindowConfig by means of a table that pairs each key with a reader
 * function. The text entry point parses and hands the value to window_config_from_json, which
 * walks the table rather than the object, so keys the table lacks are ignored. Each reader checks
 * the JSON type and writes its member, or returns an error naming the key, and the first error
 * ends the whole read. Most readers are made by small factories from a pointer to member; values
 * with a structure of their own have handwritten ones.
 */
#include "config/window_config_json.hpp"

#include <fmt/format.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

#include "base/text.hpp"

namespace capsule::config {

namespace {

using nlohmann::json;

// The names carry their article so that they fit straight after "found" in the message of
// wrong_type.
std::string kind_of(const json& value) {
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "a boolean";
    case json::value_t::string:
      return "a string";
    case json::value_t::array:
      return "an array";
    case json::value_t::object:
      return "an object";
    case json::value_t::binary:
      return "binary data";
    case json::value_t::discarded:
      return "nothing";
    // Covers the signed, unsigned and floating-point kinds, which a user sees as one.
    default:
      return "a number";
  }
}

// A string given for width yields "invalid type for `width`: expected a number, found a string".
Error wrong_type(std::string_view key, std::string_view expected, const json& found) {
  return make_error(
      fmt::format("invalid type for `{}`: expected {}, found {}", key, expected, kind_of(found)));
}

// For values whose JSON type is right but whose content cannot be used, such as a malformed colour
// string.
Error bad_value(std::string_view key, std::string_view detail) {
  return make_error(fmt::format("invalid value for `{}`: {}", key, detail));
}

using Reader = std::function<Result<void>(std::string_view key, const json&, WindowConfig&)>;

// A pointer to member lets one factory serve every field of the same type.
template <class Target>
using Member = Target WindowConfig::*;

// The member pointer is captured by value, so the reader stays valid after this call returns. Null
// is a type error here; only the factories for optional members accept it.
Reader flag(Member<bool> member) {
  return [member](std::string_view key, const json& v, WindowConfig& c) -> Result<void> {
    if (!v.is_boolean()) return wrong_type(key, "a boolean", v);
    c.*member = v.get<bool>();
    return {};
  };
}

// Null resets the member to unset, which differs from an explicit false.
Reader optional_flag(Member<std::optional<bool>> member) {
  return [member](std::string_view key, const json& v, WindowConfig& c) -> Result<void> {
    if (v.is_null()) {
      c.*member = std::nullopt;
      return {};
    }
    if (!v.is_boolean()) return wrong_type(key, "a boolean", v);
    c.*member = v.get<bool>();
    return {};
  };
}

// Takes integers and fractions alike and sets no range. Integers beyond 2^53 may be rounded on the
// way to double.
Result<double> number(std::string_view key, const json& v) {
  if (!v.is_number()) return wrong_type(key, "a number", v);
  return v.get<double>();
}

Reader size(Member<double> member) {
  return [member](std::string_view key, const json& v, WindowConfig& c) -> Result<void> {
    auto n = number(key, v);
    if (!n) return n.error();
    c.*member = *n;
    return {};
  };
}

// Like size, except that null clears the member instead of failing.
Reader optional_size(Member<std::optional<double>> member) {
  return [member](std::string_view key, const json& v, WindowConfig& c) -> Result<void> {
    if (v.is_null()) {
      c.*member = std::nullopt;
      return {};
    }
    auto n = number(key, v);
    if (!n) return n.error();
    c.*member = *n;
    return {};
  };
}

// An empty string is accepted and replaces the default.
Reader text(Member<std::string> member) {
  return [member](std::string_view key, const json& v, WindowConfig& c) -> Result<void> {
    if (!v.is_string()) return wrong_type(key, "a string", v);
    c.*member = v.get<std::string>();
    return {};
  };
}

Reader optional_text(Member<std::optional<std::string>> member) {
  return [member](std::string_view key, const json& v, WindowConfig& c) -> Result<void> {
    if (v.is_null()) {
      c.*member = std::nullopt;
      return {};
    }
    if (!v.is_string()) return wrong_type(key, "a string", v);
    c.*member = v.get<std::string>();
    return {};
  };
}

template <class Enum>
struct Choice {
  const char* name;
  Enum value;
};

// Matches names exactly, including case. With kThemes, "Dark" fails with "unknown variant `Dark`,
// expected one of `light`, `dark`".
template <class Enum, std::size_t N>
Result<Enum> choose(std::string_view key, const json& v, const Choice<Enum> (&choices)[N]) {
  if (!v.is_string()) return wrong_type(key, "a string", v);
  // get_ref borrows the string without a copy and throws for another type, so the check above has
  // to come first.
  const std::string& s = v.get_ref<const std::string&>();
  std::string expected;
  for (const auto& choice : choices) {
    if (s == choice.name) return choice.value;
    // The list grows during the search, so it is complete by the time the loop ends without a
    // match.
    expected += fmt::format("{}`{}`", expected.empty() ? "" : ", ", choice.name);
  }
  return bad_value(key, fmt::format("unknown variant `{}`, expected one of {}", s, expected));
}

template <class Enum, std::size_t N>
Reader optional_choice(Member<std::optional<Enum>> member, const Choice<Enum> (&choices)[N]) {
  // The choices are captured by reference, so the array must outlive the reader. The readers live
  // in a static table, hence the arrays below are constants at namespace scope.
  return [member, &choices](std::string_view key, const json& v, WindowConfig& c) -> Result<void> {
    if (v.is_null()) {
      c.*member = std::nullopt;
      return {};
    }
    auto chosen = choose(key, v, choices);
    if (!chosen) return chosen.error();
    c.*member = *chosen;
    return {};
  };
}

using platform::Theme;

constexpr Choice<Theme> kThemes[] = {{"light", Theme::light}, {"dark", Theme::dark}};
constexpr Choice<BackgroundThrottling> kThrottling[] = {
    {"disabled", BackgroundThrottling::disabled},
    {"suspend", BackgroundThrottling::suspend},
    {"throttle", BackgroundThrottling::throttle}};
// The JSON name is "default", which C++ reserves as a keyword, so the enumerator is called
// standard.
constexpr Choice<ScrollBarStyle> kScrollBarStyles[] = {
    {"default", ScrollBarStyle::standard}, {"fluentOverlay", ScrollBarStyle::fluent_overlay}};

// Unlike choose, this compares through ascii_iequals and never rejects a string, only a value of
// another type.
Result<void> read_title_bar_style(std::string_view key, const json& v, WindowConfig& c) {
  if (!v.is_string()) return wrong_type(key, "a string", v);
  const std::string& s = v.get_ref<const std::string&>();
  if (ascii_iequals(s, "transparent")) {
    c.title_bar_style = TitleBarStyle::transparent;
  } else if (ascii_iequals(s, "overlay")) {
    c.title_bar_style = TitleBarStyle::overlay;
  } else {
    // Takes "visible" itself and also any unknown text, without an error.
    c.title_bar_style = TitleBarStyle::visible;
  }
  return {};
}

// The member is a plain enum with no unset state, so null is refused by choose as a wrong type.
Result<void> read_scroll_bar_style(std::string_view key, const json& v, WindowConfig& c) {
  auto chosen = choose(key, v, kScrollBarStyles);
  if (!chosen) return chosen.error();
  c.scroll_bar_style = *chosen;
  return {};
}

// Classification yields no error, so every string is accepted here, and text that is no absolute
// URL becomes an app path.
Result<void> read_url(std::string_view key, const json& v, WindowConfig& c) {
  if (!v.is_string()) return wrong_type(key, "a string", v);
  c.url = classify_webview_url(v.get_ref<const std::string&>());
  return {};
}

Result<void> read_proxy_url(std::string_view key, const json& v, WindowConfig& c) {
  if (v.is_null()) {
    c.proxy_url = std::nullopt;
    return {};
  }
  if (!v.is_string()) return wrong_type(key, "a string", v);
  auto url = parse_url(v.get_ref<const std::string&>());
  // Wraps the parser's message so that the error also names the key.
  if (!url) return bad_value(key, url.error().message);
  c.proxy_url = std::move(*url);
  return {};
}

// In nlohmann::json a parsed -1 is signed and 1.0 is floating-point, so both are refused. A json
// value built in code from a signed int is refused too, even when positive.
Result<std::uint32_t> u32(std::string_view key, const json& v) {
  // The kind is tested first, so the range check sees the true value: 4294967295 passes and
  // 4294967296 does not.
  if (!v.is_number_unsigned() ||
      v.get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()) {
    return wrong_type(key, "an unsigned 32-bit integer", v);
  }
  return static_cast<std::uint32_t>(v.get<std::uint64_t>());
}

// Accepts null, a boolean or a margin object. False is stored as a value, so it stays distinct
// from null.
Result<void> read_prevent_overflow(std::string_view key, const json& v, WindowConfig& c) {
  if (v.is_null()) {
    c.prevent_overflow = std::nullopt;
    return {};
  }
  if (v.is_boolean()) {
    c.prevent_overflow = v.get<bool>();
    return {};
  }
  // Both keys must exist before the lookups below, because operator[] on a const json has
  // undefined behaviour for a missing key.
  if (!v.is_object() || !v.contains("width") || !v.contains("height")) {
    return wrong_type(key, "a boolean or an object with `width` and `height`", v);
  }
  // The dotted key makes an error point at the inner value, as in `preventOverflow.width`.
  auto width = u32(fmt::format("{}.width", key), v["width"]);
  if (!width) return width.error();
  auto height = u32(fmt::format("{}.height", key), v["height"]);
  if (!height) return height.error();
  c.prevent_overflow = PreventOverflowMargin{*width, *height};
  return {};
}

// Follows the same rule as u32 with a smaller limit: 255 passes, while 256, -1 and 1.0 are
// refused.
Result<std::uint8_t> byte(std::string_view key, const json& v) {
  if (!v.is_number_unsigned() || v.get<std::uint64_t>() > 255) {
    return wrong_type(key, "an integer from 0 to 255", v);
  }
  return static_cast<std::uint8_t>(v.get<std::uint64_t>());
}

// A colour is "#rrggbb", "#rrggbbaa" or an array of three or four bytes.
Result<Color> color(std::string_view key, const json& v) {
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    // Checking every digit here keeps std::stoul below from throwing. Its std::invalid_argument is
    // not a json::exception, so window_config_from_json_text would not catch it.
    const bool shaped = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                        s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!shaped) return bad_value(key, fmt::format("`{}` is not a #rrggbb or #rrggbbaa colour", s));
    // Component i starts at offset 1 + 2 * i. In "#1a2b3c", part(1) reads "2b" at offset 3 and
    // gives 43.
    auto part = [&](std::size_t i) {
      return static_cast<std::uint8_t>(std::stoul(s.substr(1 + 2 * i, 2), nullptr, 16));
    };
    // part(3) runs only for nine characters. With seven it would pass an empty string to
    // std::stoul, which throws.
    return Color{part(0), part(1), part(2), s.size() == 9 ? part(3) : std::uint8_t{255}};
  }
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    // The last entry is preset to 255, so [10, 20, 30] becomes an opaque colour and a fourth
    // element overrides it.
    std::uint8_t parts[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < v.size(); ++i) {
      // The plain key is passed on, so an error does not tell which element was wrong.
      auto b = byte(key, v[i]);
      if (!b) return b.error();
      parts[i] = *b;
    }
    return Color{parts[0], parts[1], parts[2], parts[3]};
  }
  return wrong_type(key, "a colour string or an array of 3 or 4 bytes", v);
}

// Null is handled before the call because color itself accepts only strings and arrays.
Result<void> read_background_color(std::string_view key, const json& v, WindowConfig& c) {
  if (v.is_null()) {
    c.background_color = std::nullopt;
    return {};
  }
  auto parsed = color(key, v);
  if (!parsed) return parsed.error();
  c.background_color = *parsed;
  return {};
}

Result<void> read_traffic_light_position(std::string_view key, const json& v, WindowConfig& c) {
  if (v.is_null()) {
    c.traffic_light_position = std::nullopt;
    return {};
  }
  // Both coordinates are required, and as in read_prevent_overflow this check must precede the
  // const lookups.
  if (!v.is_object() || !v.contains("x") || !v.contains("y")) {
    return wrong_type(key, "an object with `x` and `y`", v);
  }
  auto x = number(fmt::format("{}.x", key), v["x"]);
  if (!x) return x.error();
  auto y = number(fmt::format("{}.y", key), v["y"]);
  if (!y) return y.error();
  c.traffic_light_position = platform::LogicalPosition{*x, *y};
  return {};
}

Result<void> read_window_effects(std::string_view key, const json& v, WindowConfig& c) {
  if (v.is_null()) {
    c.window_effects = std::nullopt;
    return {};
  }
  if (!v.is_object()) return wrong_type(key, "an object", v);
  // Collected in a local and moved into the config at the end, so a failure halfway leaves the
  // member as it was.
  WindowEffects effects;
  // A missing list leaves the effects empty, but an explicit null is refused, unlike for the three
  // keys that follow.
  if (auto it = v.find("effects"); it != v.end()) {
    if (!it->is_array()) return wrong_type(fmt::format("{}.effects", key), "an array", *it);
    // Names are kept in order, duplicates included, and are not compared with any list of known
    // effects.
    for (const auto& effect : *it) {
      if (!effect.is_string())
        return wrong_type(fmt::format("{}.effects", key), "a string", effect);
      effects.effects.push_back(effect.get<std::string>());
    }
  }
  // Null counts the same as a missing key for state, radius and color.
  if (auto it = v.find("state"); it != v.end() && !it->is_null()) {
    if (!it->is_string()) return wrong_type(fmt::format("{}.state", key), "a string", *it);
    effects.state = it->get<std::string>();
  }
  if (auto it = v.find("radius"); it != v.end() && !it->is_null()) {
    auto radius = number(fmt::format("{}.radius", key), *it);
    if (!radius) return radius.error();
    effects.radius = *radius;
  }
  if (auto it = v.find("color"); it != v.end() && !it->is_null()) {
    auto parsed = color(fmt::format("{}.color", key), *it);
    if (!parsed) return parsed.error();
    effects.color = *parsed;
  }
  c.window_effects = std::move(effects);
  return {};
}

Result<void> read_data_store_identifier(std::string_view key, const json& v, WindowConfig& c) {
  if (v.is_null()) {
    c.data_store_identifier = std::nullopt;
    return {};
  }
  // The exact length keeps every index in the loop below within the array.
  if (!v.is_array() || v.size() != 16) return wrong_type(key, "an array of 16 bytes", v);
  std::array<std::uint8_t, 16> id{};
  for (std::size_t i = 0; i < id.size(); ++i) {
    auto b = byte(key, v[i]);
    if (!b) return b.error();
    id[i] = *b;
  }
  // Stored only once all 16 elements have converted.
  c.data_store_identifier = id;
  return {};
}

// One row of the table. A field can answer to its key, to the hyphenated form of it and to one
// extra spelling.
struct Field {
  const char* key;
  Reader read;
  // Looked up exactly as written, in addition to the other spellings; null means there is none.
  const char* extra_alias = nullptr;
  // When false, the hyphenated form is not recognised, so "window-classname" is ignored like any
  // unknown key.
  bool hyphenated_alias = true;
};

// Built on the first call and then shared by all later ones. Rows are read in this order, so it
// decides which error is reported when an entry has several. A new WindowConfig member can be set
// from JSON only once it has a row here.
const std::vector<Field>& fields() {
  static const std::vector<Field> table = {
      {"label", text(&WindowConfig::label)},
      {"create", flag(&WindowConfig::create)},
      {"url", read_url},
      {"userAgent", optional_text(&WindowConfig::user_agent)},
      {"dragDropEnabled", flag(&WindowConfig::drag_drop_enabled)},
      {"center", flag(&WindowConfig::center)},
      {"x", optional_size(&WindowConfig::x)},
      {"y", optional_size(&WindowConfig::y)},
      {"width", size(&WindowConfig::width)},
      {"height", size(&WindowConfig::height)},
      {"minWidth", optional_size(&WindowConfig::min_width)},
      {"minHeight", optional_size(&WindowConfig::min_height)},
      {"maxWidth", optional_size(&WindowConfig::max_width)},
      {"maxHeight", optional_size(&WindowConfig::max_height)},
      {"preventOverflow", read_prevent_overflow},
      {"resizable", flag(&WindowConfig::resizable)},
      {"maximizable", flag(&WindowConfig::maximizable)},
      {"minimizable", flag(&WindowConfig::minimizable)},
      {"closable", flag(&WindowConfig::closable)},
      {"title", text(&WindowConfig::title)},
      {"fullscreen", flag(&WindowConfig::fullscreen)},
      {"focus", flag(&WindowConfig::focus)},
      {"focusable", flag(&WindowConfig::focusable)},
      {"transparent", flag(&WindowConfig::transparent)},
      {"maximized", flag(&WindowConfig::maximized)},
      {"visible", flag(&WindowConfig::visible)},
      {"decorations", flag(&WindowConfig::decorations)},
      {"alwaysOnBottom", flag(&WindowConfig::always_on_bottom)},
      {"alwaysOnTop", flag(&WindowConfig::always_on_top)},
      {"visibleOnAllWorkspaces", flag(&WindowConfig::visible_on_all_workspaces)},
      {"contentProtected", flag(&WindowConfig::content_protected)},
      {"skipTaskbar", flag(&WindowConfig::skip_taskbar)},
      {"windowClassname", optional_text(&WindowConfig::window_classname), nullptr, false},
      {"theme", optional_choice(&WindowConfig::theme, kThemes)},
      {"titleBarStyle", read_title_bar_style},
      {"trafficLightPosition", read_traffic_light_position},
      {"hiddenTitle", flag(&WindowConfig::hidden_title)},
      {"acceptFirstMouse", flag(&WindowConfig::accept_first_mouse)},
      {"tabbingIdentifier", optional_text(&WindowConfig::tabbing_identifier)},
      {"additionalBrowserArgs", optional_text(&WindowConfig::additional_browser_args)},
      {"shadow", flag(&WindowConfig::shadow)},
      {"windowEffects", read_window_effects},
      {"incognito", flag(&WindowConfig::incognito)},
      {"parent", optional_text(&WindowConfig::parent)},
      {"proxyUrl", read_proxy_url},
      {"zoomHotkeysEnabled", flag(&WindowConfig::zoom_hotkeys_enabled)},
      {"browserExtensionsEnabled", flag(&WindowConfig::browser_extensions_enabled)},
      {"useHttpsScheme", flag(&WindowConfig::use_https_scheme)},
      {"devtools", optional_flag(&WindowConfig::devtools)},
      {"backgroundColor", read_background_color},
      {"backgroundThrottling", optional_choice(&WindowConfig::background_throttling, kThrottling)},
      {"javascriptDisabled", flag(&WindowConfig::javascript_disabled)},
      {"allowLinkPreview", flag(&WindowConfig::allow_link_preview)},
      {"disableInputAccessoryView", flag(&WindowConfig::disable_input_accessory_view),
       "disable_input_accessory_view"},
      {"dataDirectory", optional_text(&WindowConfig::data_directory)},
      {"dataStoreIdentifier", read_data_store_identifier},
      {"scrollBarStyle", read_scroll_bar_style},
  };
  return table;
}

// "minWidth" -> "min-width"
std::string hyphenate(std::string_view camel) {
  std::string out;
  for (char ch : camel) {
    // Every capital gets its own hyphen, so "proxyUrl" gives "proxy-url", whereas a key spelled
    // "proxyURL" would give "proxy-u-r-l".
    if (ch >= 'A' && ch <= 'Z') {
      out += '-';
      out += static_cast<char>(ch - 'A' + 'a');
    } else {
      out += ch;
    }
  }
  return out;
}

}  // namespace

// Starts from the defaults and returns a config only when every key that was found could be read;
// on an error the partly filled one is dropped.
Result<WindowConfig> window_config_from_json(const json& value) {
  if (!value.is_object()) return wrong_type("window", "an object", value);
  WindowConfig config;
  for (const Field& field : fields()) {
    std::vector<std::string> names = {field.key};
    // A key without capitals, such as "label", hyphenates to itself. Adding it again would find
    // the same entry twice and report a false duplicate.
    if (field.hyphenated_alias && hyphenate(field.key) != field.key) {
      names.push_back(hyphenate(field.key));
    }
    if (field.extra_alias) names.emplace_back(field.extra_alias);
    const json* found = nullptr;
    for (const std::string& name : names) {
      auto it = value.find(name);
      if (it == value.end()) continue;
      // Giving both "minWidth" and "min-width" is an error even when the values agree. A single
      // spelling repeated in the text is not noticed here, because a json object holds each key
      // once.
      if (found) return make_error(fmt::format("duplicate field `{}`", field.key));
      // Points into value, which outlives the loop and is not changed by it.
      found = &*it;
    }
    // A missing key keeps its default. An explicit null does count as found, and its reader
    // decides whether to accept it.
    if (!found) continue;
    // Errors name the main key even when the entry used another spelling.
    if (auto read = field.read(field.key, *found, config); !read) return read.error();
  }
  return config;
}

// Malformed or empty text, and anything left over after the first JSON value, makes parse throw,
// and the catch turns that into an ordinary error. The conversion runs inside the try as well, so
// json exceptions from the readers are caught too. Other exceptions, such as std::bad_alloc, still
// reach the caller.
Result<WindowConfig> window_config_from_json_text(std::string_view text) {
  try {
    return window_config_from_json(json::parse(text));
  } catch (const json::exception& error) {
    // Not only parse_error: a number beyond the range of a double throws out_of_range.
    return make_error(error.what());
  }
}

}  // namespace capsule::config
