#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"
#include "plugin_api/command_args.hpp"
#include "plugin_api/json_view.hpp"

namespace capsule::host::bridge {

// Whom an event is for, or which events a listener wants.
struct EventTarget {
  enum class Kind { any, any_label, app, window, webview, webview_window };

  Kind kind = Kind::any;
  std::string label;  // only for any_label, window, webview and webview_window

  static EventTarget any() { return {Kind::any, {}}; }
  static EventTarget app() { return {Kind::app, {}}; }
  static EventTarget any_label(std::string label) { return {Kind::any_label, std::move(label)}; }
  static EventTarget window(std::string label) { return {Kind::window, std::move(label)}; }
  static EventTarget webview(std::string label) { return {Kind::webview, std::move(label)}; }
  static EventTarget webview_window(std::string label) {
    return {Kind::webview_window, std::move(label)};
  }

  friend bool operator==(const EventTarget&, const EventTarget&) = default;
};

// The page's form: {"kind": "Window", "label": "main"}; members other than
// `kind` and `label` are ignored.
Result<EventTarget> parse_event_target(plugin_api::JsonView value);

// Whether an event emitted to `emitted` reaches a listener registered for `listener`.
bool target_matches(const EventTarget& emitted, const EventTarget& listener);

// Whether a window event of the window `window_label` reaches the listener: kind
// Any, or Window or WebviewWindow with that label.
bool window_event_reaches(std::string_view window_label, const EventTarget& listener);

}  // namespace capsule::host::bridge

namespace capsule::plugin_api {

template <>
Result<host::bridge::EventTarget> read_argument(JsonView value);

}  // namespace capsule::plugin_api
