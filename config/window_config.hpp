/*
 * Holds the settings of one window as plain values that can be copied and compared. A
 * default-constructed WindowConfig is already a usable entry, and the JSON reader overwrites just
 * the members whose keys it finds. Members in std::optional keep "not set" apart from any real
 * value, while the others fall back to the default written beside them. The small types above
 * WindowConfig are the shapes that its url, overflow, colour and effect members can take.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/url.hpp"
#include "platform/geometry.hpp"
#include "platform/window.hpp"

namespace capsule::config {

// Where a web view's start page comes from.
struct ExternalUrl {
  Url url;
  friend bool operator==(const ExternalUrl&, const ExternalUrl&) = default;
};
struct AppPath {
  std::string path;
  friend bool operator==(const AppPath&, const AppPath&) = default;
};
// Has the same payload as ExternalUrl but is a type of its own, so the variant's alternative
// records how the URL was classified.
struct CustomProtocolUrl {
  Url url;
  friend bool operator==(const CustomProtocolUrl&, const CustomProtocolUrl&) = default;
};
using WebviewUrl = std::variant<ExternalUrl, AppPath, CustomProtocolUrl>;

// http(s) URLs are external, other absolute URLs custom-scheme, anything else an app path.
WebviewUrl classify_webview_url(std::string_view text);

// The JSON reader fills this only when both sides are given and each fits in 32 bits.
struct PreventOverflowMargin {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  friend bool operator==(const PreventOverflowMargin&, const PreventOverflowMargin&) = default;
};
using PreventOverflow = std::variant<bool, PreventOverflowMargin>;

// TitleBarStyle falls back to visible for unknown text, while the other two enums reject names
// they do not know.
enum class TitleBarStyle { visible, transparent, overlay };
enum class BackgroundThrottling { disabled, suspend, throttle };
enum class ScrollBarStyle { standard, fluent_overlay };

// Alpha starts at 255, so a colour given by three components is opaque.
struct Color {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t alpha = 255;
  friend bool operator==(const Color&, const Color&) = default;
};

struct WindowEffects {
  std::vector<std::string> effects;
  std::optional<std::string> state;
  std::optional<double> radius;
  std::optional<Color> color;
  friend bool operator==(const WindowEffects&, const WindowEffects&) = default;
};

// One window of the application, with the defaults an empty entry takes; like the record, it has
// every field an entry defines, those the host does not act on included.
struct WindowConfig {
  std::string label = "main";
  bool create = true;
  WebviewUrl url = AppPath{"index.html"};
  std::optional<std::string> user_agent;
  bool drag_drop_enabled = true;
  bool center = false;
  // Each coordinate is optional by itself, and 0 is a real position, distinct from unset.
  std::optional<double> x;
  std::optional<double> y;
  double width = 800;
  double height = 600;
  std::optional<double> min_width;
  std::optional<double> min_height;
  std::optional<double> max_width;
  std::optional<double> max_height;
  // Unset, false, true and a margin are four separate states.
  std::optional<PreventOverflow> prevent_overflow;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  // kDefaultTitle is declared further down, which works because default member initialisers see
  // the whole class.
  std::string title = kDefaultTitle;
  bool fullscreen = false;
  bool focus = true;
  bool focusable = true;
  bool transparent = false;
  bool maximized = false;
  bool visible = true;
  bool decorations = true;
  bool always_on_bottom = false;
  bool always_on_top = false;
  bool visible_on_all_workspaces = false;
  bool content_protected = false;
  bool skip_taskbar = false;
  std::optional<std::string> window_classname;
  std::optional<platform::Theme> theme;
  TitleBarStyle title_bar_style = TitleBarStyle::visible;
  std::optional<platform::LogicalPosition> traffic_light_position;
  bool hidden_title = false;
  bool accept_first_mouse = false;
  std::optional<std::string> tabbing_identifier;
  std::optional<std::string> additional_browser_args;
  bool shadow = true;
  std::optional<WindowEffects> window_effects;
  bool incognito = false;
  std::optional<std::string> parent;
  std::optional<Url> proxy_url;
  bool zoom_hotkeys_enabled = false;
  bool browser_extensions_enabled = false;
  bool use_https_scheme = false;
  std::optional<bool> devtools;
  std::optional<Color> background_color;
  std::optional<BackgroundThrottling> background_throttling;
  bool javascript_disabled = false;
  bool allow_link_preview = true;
  bool disable_input_accessory_view = false;
  std::optional<std::string> data_directory;
  std::optional<std::array<std::uint8_t, 16>> data_store_identifier;
  ScrollBarStyle scroll_bar_style = ScrollBarStyle::standard;

  static constexpr const char* kDefaultTitle = "Capsule";

  // Compares members in declaration order. A new member joins by itself, but its type needs an
  // operator== or this one becomes deleted.
  friend bool operator==(const WindowConfig&, const WindowConfig&) = default;
};

}  // namespace capsule::config
