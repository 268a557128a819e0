/*
 * Builds the scripts that register, look up and call page listeners, and sends events out to web
 * views. Each emission pairs a way of writing the payload with a listener filter and hands both to
 * deliver. That checks the name, writes the payload once, asks the registry for matching ids by
 * web view and evaluates a delivery script in each web view it finds.
 */
#include "host/bridge/events.hpp"

#include "base/script_template.hpp"
#include "holds_listeners_js.hpp"
#include "host/bridge/event_name.hpp"
#include "listen_js.hpp"
#include "plugin_api/json_text.hpp"
#include "plugin_api/json_value.hpp"

namespace capsule::host::bridge {

std::string listen_script(std::string_view event, std::uint32_t event_id,
                          std::string_view target_json, std::uint32_t handler) {
  const std::string id = std::to_string(event_id);
  const std::string handler_id = std::to_string(handler);
  // The event name is quoted here, but target_json is passed on as it stands and so must already
  // be JSON text.
  return fill_template(embedded::listen_js, {{"event", plugin_api::json_value::quote(event)},
                                             {"event_id", id},
                                             {"target", target_json},
                                             {"handler", handler_id}});
}

std::string delivery_script(std::string_view event, std::string_view payload_json,
                            const std::vector<std::uint32_t>& ids) {
  // For event "saved", payload {"n":1} and ids 3 and 7, the call comes out as deliver({ event:
  // "saved", payload: {"n":1} }, [3,7]).
  std::string script =
      "(function () { const deliver = window.__internal_unstable_listeners_function_id__; "
      "if (deliver) deliver({ event: ";
  script.append(plugin_api::json_value::quote(event));
  script.append(", payload: ");
  script.append(payload_json);
  script.append(" }, [");
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i != 0) script.push_back(',');
    script.append(std::to_string(ids[i]));
  }
  script.append("]); })();");
  return script;
}

std::string holds_listeners_script(std::string_view event, const std::vector<std::uint32_t>& ids) {
  return fill_template(
      embedded::holds_listeners_js,
      {{"event", plugin_api::json_value::quote(event)}, {"event_ids", nlohmann::json(ids).dump()}});
}

namespace {

// The returned function refers to the payload instead of copying it, so it must be called before
// the payload goes away; deliver does so while the emitting call is still running. A JSON
// exception becomes an error result, so it does not escape to the emitter.
std::function<Result<std::string>()> text_of(const nlohmann::json& payload) {
  return [&payload]() -> Result<std::string> {
    try {
      return plugin_api::write_json(payload);
    } catch (const nlohmann::json::exception& e) {
      return make_error(e.what());
    }
  };
}

std::function<Result<std::string>()> text_of(plugin_api::JsonView payload) {
  return [payload] { return Result<std::string>(payload.to_json()); };
}

bool everyone(const EventTarget&) { return true; }

// Keeps only a reference to the target, which suffices because select applies the filter before
// emit_to returns.
TargetFilter reaching(const EventTarget& target) {
  return [&target](const EventTarget& listener) { return target_matches(target, listener); };
}

}  // namespace

Result<void> Events::emit(std::string_view event, const nlohmann::json& payload) {
  return deliver(event, text_of(payload), everyone);
}

Result<void> Events::emit(std::string_view event, plugin_api::JsonView payload) {
  return deliver(event, text_of(payload), everyone);
}

Result<void> Events::emit_to(const EventTarget& target, std::string_view event,
                             const nlohmann::json& payload) {
  return deliver(event, text_of(payload), reaching(target));
}

Result<void> Events::emit_to(const EventTarget& target, std::string_view event,
                             plugin_api::JsonView payload) {
  return deliver(event, text_of(payload), reaching(target));
}

Result<void> Events::emit_filter(std::string_view event, const nlohmann::json& payload,
                                 const TargetFilter& filter) {
  return deliver(event, text_of(payload), filter);
}

Result<void> Events::deliver(std::string_view event, const PayloadText& payload,
                             const TargetFilter& filter) {
  if (!is_valid_event_name(event)) return make_error(std::string(kInvalidEventName));
  auto text = payload();
  if (!text) return text.error();
  const std::string& payload_json = *text;

  Result<void> outcome;
  // The selections are copies, so the registry's lock is already released while scripts are
  // evaluated. A web view with listeners for the event gets a script even when the filter left its
  // id list empty.
  for (const auto& selection : page_listeners_.select(event, filter)) {
    const auto webview = webviews_.find(selection.webview_label);
    // Registry entries can outlast their web view; a label that no longer resolves is skipped and
    // does not count as a failure.
    if (!webview) continue;
    auto delivered = webview->evaluate_script(delivery_script(event, payload_json, selection.ids));
    if (!delivered && outcome) outcome = delivered;
  }
  return outcome;
}

}  // namespace capsule::host::bridge
