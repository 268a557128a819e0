/*
 * Carries out the page's event commands and its fetches of queued channel bodies, and gives the
 * name-only plugins their invoke. The event commands follow one pattern: read and check the
 * arguments, return an error response at the first bad one, then act on the Events object they
 * share. EventPlugin picks the function from a table and sends its result as the reply.
 */
#include "host/bridge/builtin_plugins.hpp"

#include "base/fatal.hpp"
#include "host/bridge/decimal_u32.hpp"
#include "host/bridge/event_name.hpp"
#include "host/bridge/init_scripts.hpp"
#include "plugin_api/command_table.hpp"

namespace capsule::host::bridge {

namespace {

// A missing or mistyped argument keeps its own error; the name rule is applied only to a string
// that was actually read.
Result<std::string> event_name_arg(const plugin_api::CommandArgs& args) {
  auto name = args.required<std::string>("event");
  if (name && !is_valid_event_name(*name)) return make_error(std::string(kInvalidEventName));
  return name;
}

plugin_api::InvokeResponse listen(Events& events, const plugin_api::InvokeCall& call) {
  const plugin_api::CommandArgs args = call.args();
  auto event = event_name_arg(args);
  if (!event) return plugin_api::error_response(event.error().message);
  auto target = args.required<EventTarget>("target");
  if (!target) return plugin_api::error_response(target.error().message);
  auto handler = args.required<std::uint32_t>("handler");
  if (!handler) return plugin_api::error_response(handler.error().message);

  // Drawn only after all three arguments have passed, so a malformed call uses up no id. If the
  // script then fails, the id is simply left unused.
  const std::uint32_t id = events.next_event_id();
  // The target as the page sent it, for the page's own table.
  const std::string target_json = args.value("target")->to_json();
  auto recorded = call.webview->evaluate_script(listen_script(*event, id, target_json, *handler));
  if (!recorded) return plugin_api::error_response(recorded.error().message);
  // Recorded on the host only after the web view has taken the script; a failure above leaves no
  // entry here for a listener the page was never given.
  events.page_listeners().add(call.webview->label(), *event, {std::move(*target), id});
  return plugin_api::ok_response(id);
}

plugin_api::InvokeResponse unlisten(Events& events, const plugin_api::InvokeCall& call) {
  const plugin_api::CommandArgs args = call.args();
  auto event = event_name_arg(args);
  if (!event) return plugin_api::error_response(event.error().message);
  auto id = args.required<std::uint32_t>("eventId");
  if (!id) return plugin_api::error_response(id.error().message);
  // Event name and id together select the entry. The reply is null and does not tell whether one
  // was found.
  events.page_listeners().remove(*event, *id);
  return plugin_api::ok_response(nullptr);
}

plugin_api::InvokeResponse emit(Events& events, const plugin_api::InvokeCall& call) {
  const plugin_api::CommandArgs args = call.args();
  auto event = event_name_arg(args);
  if (!event) return plugin_api::error_response(event.error().message);
  // There are two levels here: the outer result fails when the argument cannot be read, while an
  // absent payload is a success with no value and goes out as JSON null.
  auto payload = args.optional_value("payload");
  if (!payload) return plugin_api::error_response(payload.error().message);
  // Deliveries that fail are not retried, and no one waits for them.
  (void)events.emit(*event, payload->value_or(plugin_api::JsonView::null()));
  return plugin_api::ok_response(nullptr);
}

plugin_api::InvokeResponse emit_to(Events& events, const plugin_api::InvokeCall& call) {
  const plugin_api::CommandArgs args = call.args();
  // The target is read before the event name, so when both are bad the page sees the target's
  // error.
  auto target = args.required<EventTarget>("target");
  if (!target) return plugin_api::error_response(target.error().message);
  auto event = event_name_arg(args);
  if (!event) return plugin_api::error_response(event.error().message);
  auto payload = args.optional_value("payload");
  if (!payload) return plugin_api::error_response(payload.error().message);
  (void)events.emit_to(*target, *event, payload->value_or(plugin_api::JsonView::null()));
  return plugin_api::ok_response(nullptr);
}

using EventCommand = plugin_api::InvokeResponse (*)(Events&, const plugin_api::InvokeCall&);

// handles and invoke both search this table, so one entry here is enough to make a command known
// to both.
constexpr plugin_api::Command<EventCommand> kEventCommands[] = {
    {"listen", listen},
    {"unlisten", unlisten},
    {"emit", emit},
    {"emit_to", emit_to},
};

}  // namespace

void NamedPlugin::invoke(plugin_api::InvokeCall call) {
  fatal("plugin " + name_ + " was handed command " + call.command + ", and it handles none");
}

std::optional<std::string> EventPlugin::page_script() const { return event_plugin_script(); }

bool EventPlugin::handles(std::string_view command) const {
  return plugin_api::find_command(kEventCommands, command) != nullptr;
}

void EventPlugin::invoke(plugin_api::InvokeCall call) {
  // The dispatcher asks handles first, so a miss is not expected from there; a direct call with an
  // unknown name still gets a reply.
  const EventCommand* command = plugin_api::find_command(kEventCommands, call.command);
  call.reply(command ? (*command)(events_, call)
                     : plugin_api::error_response(plugin_api::command_not_found(call.command)));
}

void ChannelPlugin::invoke(plugin_api::InvokeCall call) {
  const auto header = call.request.headers.get("Shell-Channel-Id");
  // A missing header and an unparsable one end in the same error. `7` and `+7` both name id 7,
  // while `-1` and an empty value name none.
  const auto id = header ? parse_decimal_u32(*header) : std::nullopt;
  if (!id) {
    call.reply(plugin_api::error_response("missing channel id header"));
    return;
  }
  // Taking removes the body, so a second fetch of the same id is answered with the error below
  // unless the id has been given to another body meanwhile.
  auto body = queue_->take(*id);
  if (!body) {
    call.reply(plugin_api::error_response("data not found"));
    return;
  }
  call.reply(std::move(*body));
}

}  // namespace capsule::host::bridge
