/*
 * Turns the page's JSON form of an event target into an EventTarget and decides which listeners a
 * target reaches. Parsing checks the shape first, then looks the kind up in a fixed table, and
 * asks for a label only where the kind carries one. The read_argument specialization sends command
 * arguments through the same parser.
 */
#include "host/bridge/event_target.hpp"

#include <array>
#include <utility>

#include "plugin_api/json_value.hpp"

namespace capsule::host::bridge {

namespace {

using Kind = EventTarget::Kind;

constexpr std::array<std::pair<std::string_view, Kind>, 6> kKinds{{
    {"Any", Kind::any},
    {"AnyLabel", Kind::any_label},
    {"App", Kind::app},
    {"Window", Kind::window},
    {"Webview", Kind::webview},
    {"WebviewWindow", Kind::webview_window},
}};

bool has_label(Kind kind) { return kind != Kind::any && kind != Kind::app; }

}  // namespace

Result<EventTarget> parse_event_target(plugin_api::JsonView value) {
  if (value.type() != plugin_api::JsonView::Type::object) {
    return plugin_api::json_value::invalid_type(value, "internally tagged enum EventTarget");
  }
  const auto kind_member = value.member("kind");
  if (!kind_member) return make_error("missing field `kind`");
  const auto kind_text = kind_member->string();
  if (!kind_text) return plugin_api::json_value::invalid_type(*kind_member, "variant identifier");

  const std::pair<std::string_view, Kind>* found = nullptr;
  for (const auto& entry : kKinds) {
    if (entry.first == *kind_text) found = &entry;
  }
  if (found == nullptr) {
    return make_error("unknown variant `" + std::string(*kind_text) +
                      "`, expected one of `Any`, `AnyLabel`, `App`, `Window`, `Webview`, "
                      "`WebviewWindow`");
  }
  EventTarget target{found->second, {}};
  // A label sent along with Any or App is not read, so it can neither fail the call nor make two
  // such targets compare unequal.
  if (has_label(target.kind)) {
    const auto label = value.member("label");
    if (!label) return make_error("missing field `label`");
    auto text = plugin_api::json_value::read_string(*label);
    if (!text) return text.error();
    target.label = std::move(*text);
  }
  return target;
}

bool target_matches(const EventTarget& emitted, const EventTarget& listener) {
  if (emitted.kind == Kind::any || listener.kind == Kind::any) return true;
  if (emitted.kind == Kind::app) return listener.kind == Kind::app;
  // Past this line both sides carry a label and the labels are equal. Window "main" then reaches
  // Window "main" and AnyLabel "main" but not Webview "main", while AnyLabel "main" reaches all
  // four labelled kinds.
  if (listener.kind == Kind::app || emitted.label != listener.label) return false;
  switch (emitted.kind) {
    case Kind::any_label: return true;
    case Kind::window:
    case Kind::webview:
    case Kind::webview_window:
      return listener.kind == Kind::any_label || listener.kind == emitted.kind;
    default: return false;
  }
}

// Narrower than target_matches: Webview and AnyLabel listeners are passed over even when their
// label equals the window's.
bool window_event_reaches(std::string_view window_label, const EventTarget& listener) {
  switch (listener.kind) {
    case Kind::any: return true;
    case Kind::window:
    case Kind::webview_window: return listener.label == window_label;
    default: return false;
  }
}

}  // namespace capsule::host::bridge

namespace capsule::plugin_api {

template <>
Result<host::bridge::EventTarget> read_argument(JsonView value) {
  return host::bridge::parse_event_target(value);
}

}  // namespace capsule::plugin_api
