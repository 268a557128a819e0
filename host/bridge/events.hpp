#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/result.hpp"
#include "host/bridge/event_target.hpp"
#include "host/bridge/listener_registry.hpp"
#include "plugin_api/json_view.hpp"
#include "plugin_api/webview_handle.hpp"

namespace capsule::host::bridge {

// Delivers named events to page listeners, through the web views' delivery function. Every
// emission is callable from any thread. The program has no native listeners: nothing on the
// native side listens for an event.
class Events {
 public:
  explicit Events(plugin_api::WebviewDirectory& webviews) : webviews_(webviews) {}

  // Ids of page listeners; unique for the run.
  std::uint32_t next_event_id() { return next_event_id_.fetch_add(1, std::memory_order_relaxed); }
  ListenerRegistry& page_listeners() { return page_listeners_; }

  // Each fails when the name is invalid or the payload cannot be written as
  // JSON, else with the first web view that could not take its delivery script
  // (the others still get theirs). A payload from a page's call is written as it stands.
  Result<void> emit(std::string_view event, const nlohmann::json& payload);
  Result<void> emit(std::string_view event, plugin_api::JsonView payload);
  Result<void> emit_to(const EventTarget& target, std::string_view event,
                       const nlohmann::json& payload);
  Result<void> emit_to(const EventTarget& target, std::string_view event,
                       plugin_api::JsonView payload);
  Result<void> emit_filter(std::string_view event, const nlohmann::json& payload,
                           const TargetFilter& filter);

 private:
  // The payload's text is written once the event's name has passed.
  using PayloadText = std::function<Result<std::string>()>;
  Result<void> deliver(std::string_view event, const PayloadText& payload,
                       const TargetFilter& filter);

  plugin_api::WebviewDirectory& webviews_;
  std::atomic<std::uint32_t> next_event_id_{0};
  ListenerRegistry page_listeners_;
};

// The page-side half of `listen`: records the listener in the document's
// listener table. `event` must be a valid name.
std::string listen_script(std::string_view event, std::uint32_t event_id,
                          std::string_view target_json, std::uint32_t handler);

// Calls the page's delivery function, if the document has one, with the event
// and the ids of the listeners it is for.
std::string delivery_script(std::string_view event, std::string_view payload_json,
                            const std::vector<std::uint32_t>& ids);

// Evaluates to whether the current document registered any of these listeners of `event`
// (true or false), which tells a listener of the page from one of a replaced document.
std::string holds_listeners_script(std::string_view event, const std::vector<std::uint32_t>& ids);

}  // namespace capsule::host::bridge
