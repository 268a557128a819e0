#include "tests/e2e/host/load_plugin.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

namespace capsule::testing {

namespace {

using bridge::ResponseBody;
using nlohmann::json;

// A JSON text of `size` bytes that names the message's index; longer when `size` is too
// small for that.
std::string json_message(std::uint64_t index, std::size_t size) {
  std::string text = "\"" + std::to_string(index) + ":";
  if (size > text.size() + 1) text.append(size - text.size() - 1, 'x');
  text.push_back('"');
  return text;
}

std::string raw_message(std::uint64_t index, std::size_t size) {
  std::string bytes(std::max<std::size_t>(size, 4), static_cast<char>(index % 251));
  for (std::size_t i = 0; i < 4; ++i) bytes[i] = static_cast<char>((index >> (8 * i)) & 0xFF);
  return bytes;
}

}  // namespace

bool LoadPlugin::handles(std::string_view command) const {
  return command == "probe" || command == "hits" || command == "stream" || command == "leftovers" ||
         command == "storm";
}

Result<void> LoadPlugin::initialise(bridge::PluginContext& context) {
  events_ = &context.events;
  queue_ = context.channel_data;
  return {};
}

void LoadPlugin::invoke(bridge::InvokeCall call) {
  if (call.command == "probe") {
    hits_.fetch_add(1);
    // Echoed where the check left it: the bridge's reading and writing are what the payload
    // bench measures.
    const bridge::CommandArgs args = call.args();
    auto value = args.optional_value("value");
    call.reply(value ? bridge::ok_response(value->value_or(bridge::JsonView::null()))
                     : bridge::error_response(value.error().message));
    return;
  }
  if (call.command == "hits") {
    call.reply(bridge::ok_response(hits_.load()));
    return;
  }
  bridge::InvokeResponse response = call.command == "stream"  ? stream(call)
                                    : call.command == "storm" ? storm(call)
                                                              : leftovers();
  call.reply(std::move(response));
}

bridge::InvokeResponse LoadPlugin::stream(const bridge::InvokeCall& call) {
  const bridge::CommandArgs args = call.args();
  auto channel_value = args.value("channel");
  if (!channel_value) return bridge::error_response(channel_value.error().message);
  auto messages = args.required<json>("messages");
  if (!messages) return bridge::error_response(messages.error().message);
  if (!messages->is_array()) return bridge::error_response("messages must be an array");
  auto channel = bridge::Channel::from_argument(*channel_value, call.webview, queue_);
  if (!channel) return bridge::error_response(channel.error().message);

  std::lock_guard lock(stream_mutex_);
  stream_before_ = queue_->push(ResponseBody::json_text("null"));
  (void)queue_->take(stream_before_);
  std::uint64_t index = 0;
  for (const json& message : *messages) {
    const bool raw = message.value("raw", false);
    const std::size_t size = message.value("size", std::size_t{16});
    auto body = raw ? ResponseBody::raw(raw_message(index, size))
                    : ResponseBody::json_text(json_message(index, size));
    if (auto sent = channel->send(std::move(body)); !sent) {
      return bridge::error_response(sent.error().message);
    }
    ++index;
  }
  stream_after_ = queue_->push(ResponseBody::json_text("null"));
  (void)queue_->take(stream_after_);
  return bridge::ok_response(index);
}

bridge::InvokeResponse LoadPlugin::leftovers() {
  std::lock_guard lock(stream_mutex_);
  std::uint64_t waiting = 0;
  for (std::uint32_t id = stream_before_ + 1; id < stream_after_; ++id) {
    if (queue_->take(id)) ++waiting;
  }
  return bridge::ok_response(waiting);
}

bridge::InvokeResponse LoadPlugin::storm(const bridge::InvokeCall& call) {
  const bridge::CommandArgs args = call.args();
  auto event = args.required<std::string>("event");
  if (!event) return bridge::error_response(event.error().message);
  auto count = args.required<std::uint32_t>("count");
  if (!count) return bridge::error_response(count.error().message);
  for (std::uint32_t i = 0; i < *count; ++i) {
    if (auto emitted = events_->emit(*event, json{{"i", i}}); !emitted) {
      return bridge::error_response(emitted.error().message);
    }
  }
  return bridge::ok_response(*count);
}

}  // namespace capsule::testing
