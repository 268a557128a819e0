/*
 * Produces measurable traffic over the bridge for tests: echoed values, channel messages of chosen
 * sizes and bursts of events. Calls may arrive on several threads, so the probe count is atomic
 * and a mutex guards the pair of queue ids that brackets a stream. A later call uses that pair to
 * count the bodies nobody fetched. Each call gets its one reply in invoke(), from the response its
 * helper returns.
 */
#include "tests/e2e/host/load_plugin.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

namespace capsule::testing {

namespace {

using nlohmann::json;
using plugin_api::ResponseBody;

// A JSON text of `size` bytes that names the message's index; longer when `size` is too
// small for that.
std::string json_message(std::uint64_t index, std::size_t size) {
  std::string text = "\"" + std::to_string(index) + ":";
  // The 1 is kept back for the closing quote. Index 3 with size 8 starts as "3: (3 bytes), gains
  // four x and the quote, and is 8 bytes long.
  if (size > text.size() + 1) text.append(size - text.size() - 1, 'x');
  text.push_back('"');
  return text;
}

std::string raw_message(std::uint64_t index, std::size_t size) {
  // Never shorter than the four index bytes. Index 258 with size 6 fills with 258 % 251 = 7, then
  // overwrites the front, giving 02 01 00 00 07 07.
  std::string bytes(std::max<std::size_t>(size, 4), static_cast<char>(index % 251));
  for (std::size_t i = 0; i < 4; ++i) bytes[i] = static_cast<char>((index >> (8 * i)) & 0xFF);
  return bytes;
}

}  // namespace

bool LoadPlugin::handles(std::string_view command) const {
  return command == "probe" || command == "hits" || command == "stream" || command == "leftovers" ||
         command == "storm";
}

Result<void> LoadPlugin::initialise(plugin_api::PluginContext& context) {
  // Set before any call arrives, so the commands use both members without a null check.
  events_ = &context.events;
  queue_ = context.channel_data;
  return {};
}

void LoadPlugin::invoke(plugin_api::InvokeCall call) {
  if (call.command == "probe") {
    // Counted before the argument is read, so a probe answered with an error is a hit as well.
    hits_.fetch_add(1);
    // Echoed where the check left it: the bridge's reading and writing are what the payload
    // bench measures.
    const plugin_api::CommandArgs args = call.args();
    // Two layers: the outer one fails when the argument can't be read, the inner one is empty when
    // there is none, which is answered as null.
    auto value = args.optional_value("value");
    call.reply(value ? plugin_api::ok_response(value->value_or(plugin_api::JsonView::null()))
                     : plugin_api::error_response(value.error().message));
    return;
  }
  if (call.command == "hits") {
    call.reply(plugin_api::ok_response(hits_.load()));
    return;
  }
  // Whatever isn't matched by name ends up in leftovers(), so a command added to handles() needs
  // its own branch here.
  plugin_api::InvokeResponse response = call.command == "stream"  ? stream(call)
                                        : call.command == "storm" ? storm(call)
                                                                  : leftovers();
  call.reply(std::move(response));
}

plugin_api::InvokeResponse LoadPlugin::stream(const plugin_api::InvokeCall& call) {
  const plugin_api::CommandArgs args = call.args();
  auto channel_value = args.value("channel");
  if (!channel_value) return plugin_api::error_response(channel_value.error().message);
  auto messages = args.required<json>("messages");
  if (!messages) return plugin_api::error_response(messages.error().message);
  if (!messages->is_array()) return plugin_api::error_response("messages must be an array");
  auto channel = host::bridge::Channel::from_argument(*channel_value, call.webview, queue_);
  if (!channel) return plugin_api::error_response(channel.error().message);

  // Held through all the sends, so that two streams can't mix their ids and leftovers() can't
  // count halfway through one.
  std::lock_guard lock(stream_mutex_);
  // Pushed only to learn the queue's current id, and taken back at once so that the marker itself
  // doesn't stay behind.
  stream_before_ = queue_->push(ResponseBody::json_text("null"));
  (void)queue_->take(stream_before_);
  std::uint64_t index = 0;
  for (const json& message : *messages) {
    // Absent fields fall back to JSON text of 16 bytes, so {} as the first message sends "0:
    // followed by twelve x and a quote.
    const bool raw = message.value("raw", false);
    const std::size_t size = message.value("size", std::size_t{16});
    auto body = raw ? ResponseBody::raw(raw_message(index, size))
                    : ResponseBody::json_text(json_message(index, size));
    if (auto sent = channel->send(std::move(body)); !sent) {
      return plugin_api::error_response(sent.error().message);
    }
    ++index;
  }
  stream_after_ = queue_->push(ResponseBody::json_text("null"));
  (void)queue_->take(stream_after_);
  return plugin_api::ok_response(index);
}

plugin_api::InvokeResponse LoadPlugin::leftovers() {
  std::lock_guard lock(stream_mutex_);
  std::uint64_t waiting = 0;
  // With markers 10 and 14 the ids 11, 12 and 13 are tried. Before the first stream both are 0 and
  // the loop doesn't run. Taking removes a body, so asking again doesn't count it twice.
  for (std::uint32_t id = stream_before_ + 1; id < stream_after_; ++id) {
    if (queue_->take(id)) ++waiting;
  }
  return plugin_api::ok_response(waiting);
}

plugin_api::InvokeResponse LoadPlugin::storm(const plugin_api::InvokeCall& call) {
  const plugin_api::CommandArgs args = call.args();
  auto event = args.required<std::string>("event");
  if (!event) return plugin_api::error_response(event.error().message);
  auto count = args.required<std::uint32_t>("count");
  if (!count) return plugin_api::error_response(count.error().message);
  for (std::uint32_t i = 0; i < *count; ++i) {
    // The first failure ends the burst, and the events emitted before it are not undone.
    if (auto emitted = events_->emit(*event, json{{"i", i}}); !emitted) {
      return plugin_api::error_response(emitted.error().message);
    }
  }
  return plugin_api::ok_response(*count);
}

}  // namespace capsule::testing
