#include "host/bridge/builtin_plugins.hpp"

#include "host/bridge/decimal_u32.hpp"
#include "host/bridge/event_name.hpp"
#include "host/bridge/init_scripts.hpp"

namespace capsule::bridge {

namespace {

Result<std::string> event_name_arg(const CommandArgs& args) {
  auto name = args.required<std::string>("event");
  if (name && !is_valid_event_name(*name)) return make_error(std::string(kInvalidEventName));
  return name;
}

}  // namespace

void NamedPlugin::invoke(InvokeCall call) {
  call.reply(error_response("Command " + call.command + " not found"));
}

std::optional<std::string> EventPlugin::page_script() const { return event_plugin_script(); }

bool EventPlugin::handles(std::string_view command) const {
  return command == "listen" || command == "unlisten" || command == "emit" || command == "emit_to";
}

void EventPlugin::invoke(InvokeCall call) {
  InvokeResponse response = call.command == "listen"     ? listen(call)
                            : call.command == "unlisten" ? unlisten(call)
                            : call.command == "emit"     ? emit(call)
                                                         : emit_to(call);
  call.reply(std::move(response));
}

InvokeResponse EventPlugin::listen(const InvokeCall& call) {
  const CommandArgs args = call.args();
  auto event = event_name_arg(args);
  if (!event) return error_response(event.error().message);
  auto target = args.required<EventTarget>("target");
  if (!target) return error_response(target.error().message);
  auto handler = args.required<std::uint32_t>("handler");
  if (!handler) return error_response(handler.error().message);

  const std::uint32_t id = events_.next_event_id();
  // The target as the page sent it, for the page's own table.
  const std::string target_json = args.value("target")->to_json();
  auto recorded = call.webview->evaluate_script(listen_script(*event, id, target_json, *handler));
  if (!recorded) return error_response(recorded.error().message);
  events_.page_listeners().add(call.webview->label(), *event, {std::move(*target), id});
  return ok_response(id);
}

InvokeResponse EventPlugin::unlisten(const InvokeCall& call) {
  const CommandArgs args = call.args();
  auto event = event_name_arg(args);
  if (!event) return error_response(event.error().message);
  auto id = args.required<std::uint32_t>("eventId");
  if (!id) return error_response(id.error().message);
  events_.page_listeners().remove(*event, *id);
  return ok_response(nullptr);
}

InvokeResponse EventPlugin::emit(const InvokeCall& call) {
  const CommandArgs args = call.args();
  auto event = event_name_arg(args);
  if (!event) return error_response(event.error().message);
  auto payload = args.optional_value("payload");
  if (!payload) return error_response(payload.error().message);
  // Deliveries that fail are not retried, and no one waits for them.
  (void)events_.emit(*event, payload->value_or(JsonView::null()));
  return ok_response(nullptr);
}

InvokeResponse EventPlugin::emit_to(const InvokeCall& call) {
  const CommandArgs args = call.args();
  auto target = args.required<EventTarget>("target");
  if (!target) return error_response(target.error().message);
  auto event = event_name_arg(args);
  if (!event) return error_response(event.error().message);
  auto payload = args.optional_value("payload");
  if (!payload) return error_response(payload.error().message);
  (void)events_.emit_to(*target, *event, payload->value_or(JsonView::null()));
  return ok_response(nullptr);
}

void ChannelPlugin::invoke(InvokeCall call) {
  const auto header = call.request.headers.get("Shell-Channel-Id");
  const auto id = header ? parse_decimal_u32(*header) : std::nullopt;
  if (!id) {
    call.reply(error_response("missing channel id header"));
    return;
  }
  auto body = queue_->take(*id);
  if (!body) {
    call.reply(error_response("data not found"));
    return;
  }
  call.reply(std::move(*body));
}

}  // namespace capsule::bridge
