#include "host/bridge/events.hpp"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "host/bridge/event_name.hpp"

namespace capsule::bridge {

namespace {

std::string json_string(std::string_view text) { return nlohmann::json(std::string(text)).dump(); }

}  // namespace

std::string listen_script(std::string_view event, std::uint32_t event_id,
                          std::string_view target_json, std::uint32_t handler) {
  // Null-prototype tables, so that names such as "__proto__" are plain keys.
  return fmt::format(
      "(function () {{\n"
      "  const table = '__internal_unstable_listeners_object_id__';\n"
      "  if (!(table in window)) Object.defineProperty(window, table, {{ value: "
      "Object.create(null) }});\n"
      "  const listeners = window[table];\n"
      "  if (!Object.prototype.hasOwnProperty.call(listeners, {0})) {{\n"
      "    Object.defineProperty(listeners, {0}, {{ value: Object.create(null), enumerable: true "
      "}});\n"
      "  }}\n"
      "  Object.defineProperty(listeners[{0}], {1}, {{\n"
      "    value: {{ target: {2}, handlerId: {3} }},\n"
      "    configurable: true,\n"
      "  }});\n"
      "}})();",
      json_string(event), event_id, target_json, handler);
}

std::string delivery_script(std::string_view event, std::string_view payload_json,
                            const std::vector<std::uint32_t>& ids) {
  return fmt::format(
      "(function () {{ const deliver = window.__internal_unstable_listeners_function_id__; "
      "if (deliver) deliver({{ event: {}, payload: {} }}, [{}]); }})();",
      json_string(event), payload_json, fmt::join(ids, ","));
}

Result<void> Events::emit(std::string_view event, const nlohmann::json& payload) {
  return deliver(event, payload, [](const EventTarget&) { return true; });
}

Result<void> Events::emit_to(const EventTarget& target, std::string_view event,
                             const nlohmann::json& payload) {
  return deliver(event, payload,
                 [&target](const EventTarget& listener) { return target_matches(target, listener); });
}

Result<void> Events::emit_filter(std::string_view event, const nlohmann::json& payload,
                                 const TargetFilter& filter) {
  return deliver(event, payload, filter);
}

Result<void> Events::deliver(std::string_view event, const nlohmann::json& payload,
                             const TargetFilter& filter) {
  if (!is_valid_event_name(event)) return make_error(std::string(kInvalidEventName));
  std::string payload_json;
  try {
    payload_json = payload.dump();
  } catch (const nlohmann::json::exception& e) {
    return make_error(e.what());
  }

  Result<void> outcome;
  for (const auto& selection : page_listeners_.select(event, filter)) {
    const auto webview = webviews_.find(selection.webview_label);
    if (!webview) continue;
    auto delivered = webview->evaluate_script(delivery_script(event, payload_json, selection.ids));
    if (!delivered && outcome) outcome = delivered;
  }

  std::vector<NativeHandler> handlers;
  {
    std::lock_guard lock(native_mutex_);
    for (const auto& listener : native_listeners_) {
      if (listener.event == event && filter(listener.target)) handlers.push_back(listener.handler);
    }
  }
  const NativeEvent native{event, payload_json};
  for (const auto& handler : handlers) handler(native);
  return outcome;
}

std::uint64_t Events::listen_native(std::string event, EventTarget target, NativeHandler handler) {
  std::lock_guard lock(native_mutex_);
  const std::uint64_t id = next_native_id_++;
  native_listeners_.push_back({id, std::move(event), std::move(target), std::move(handler)});
  return id;
}

void Events::unlisten_native(std::uint64_t id) {
  std::lock_guard lock(native_mutex_);
  std::erase_if(native_listeners_, [id](const NativeListener& l) { return l.id == id; });
}

}  // namespace capsule::bridge
