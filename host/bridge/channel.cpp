/*
 * Streams results to a page callback by evaluating scripts in its web view. A small body is
 * written into the script itself; a larger one waits in the ChannelDataQueue, and the script
 * carries an id with which the page fetches it. Copies of a Channel share one state, whose counter
 * numbers the messages and whose destructor sends the end script.
 */
#include "host/bridge/channel.hpp"

#include <fmt/format.h>

#include "base/script_template.hpp"
#include "channel_fetch_js.hpp"
#include "host/bridge/decimal_u32.hpp"
#include "host/bridge/reply.hpp"
#include "plugin_api/json_value.hpp"

namespace capsule::host::bridge {

namespace {
// Both limits count bytes of the body and are inclusive: JSON of 8191 bytes goes inline, 8192
// bytes go through the queue.
constexpr std::size_t kMaxInlineJson = 8191;
// Raw bytes grow when written as a decimal array, by up to three digits and a comma each, so 1023
// bytes can take about 4 KiB of script.
constexpr std::size_t kMaxInlineRaw = 1023;
}  // namespace

std::uint32_t ChannelDataQueue::push(plugin_api::ResponseBody body) {
  // The lock spans both the search for an id and the insertion, so two pushes cannot settle on the
  // same one. With the counter at 4294967295 and both that id and 0 taken, the body gets id 1.
  std::lock_guard lock(mutex_);
  // A free id exists while fewer than 2^32 bodies wait, which their sizes (each over 1 KiB)
  // rule out long before.
  const std::uint32_t id =
      next_free_id(next_id_, [this](std::uint32_t taken) { return bodies_.contains(taken); });
  bodies_.emplace(id, std::move(body));
  return id;
}

std::optional<plugin_api::ResponseBody> ChannelDataQueue::take(std::uint32_t id) {
  std::lock_guard lock(mutex_);
  const auto found = bodies_.find(id);
  if (found == bodies_.end()) return std::nullopt;
  // Moved out first, because erasing destroys the element that `found` points to.
  plugin_api::ResponseBody body = std::move(found->second);
  bodies_.erase(found);
  return body;
}

Result<Channel> Channel::from_argument(plugin_api::JsonView value,
                                       std::shared_ptr<plugin_api::WebviewHandle> webview,
                                       std::shared_ptr<ChannelDataQueue> queue) {
  const auto text = value.string();
  if (!text) {
    return make_error(
        fmt::format("invalid channel value `{}`, expected a string in the `{}ID` format",
                    value.to_json(), kChannelPrefix));
  }
  if (!text->starts_with(kChannelPrefix)) return make_error("invalid channel string");
  // Everything after the prefix must be the number: `__CHANNEL__:7` gives id 7, while
  // `__CHANNEL__:7x` and an id above 4294967295 are refused.
  const auto id = parse_decimal_u32(text->substr(kChannelPrefix.size()));
  if (!id) return make_error("invalid channel ID");
  return Channel(std::move(webview), *id, std::move(queue));
}

Channel::Channel(std::shared_ptr<plugin_api::WebviewHandle> webview, std::uint32_t id,
                 std::shared_ptr<ChannelDataQueue> queue)
    : state_(std::make_shared<State>()) {
  state_->webview = std::move(webview);
  state_->id = id;
  state_->queue = std::move(queue);
}

Channel::State::~State() {
  // No copy is left that could send, so the count is final: after sends numbered 0, 1 and 2 the
  // page is told index 3.
  const auto sends = counter.load();
  // The page is gone if this fails; there is no one left to tell.
  (void)webview->evaluate_script(channel_end_script(id, sends));
}

std::string channel_end_script(std::uint32_t channel_id, std::uint64_t sends) {
  return run_callback_script(channel_id, "{ end: true, index: " + std::to_string(sends) + " }");
}

bool channel_body_inline(const plugin_api::ResponseBody& body) {
  return body.kind == plugin_api::ResponseBody::Kind::json ? body.data.size() <= kMaxInlineJson
                                                           : body.data.size() <= kMaxInlineRaw;
}

std::string inline_message_script(std::uint32_t channel_id, std::uint64_t index,
                                  const plugin_api::ResponseBody& body) {
  // JSON text is pasted in unescaped as a script expression, so the body must already be valid
  // JSON. Raw bytes become an ArrayBuffer.
  const std::string message = body.kind == plugin_api::ResponseBody::Kind::json
                                  ? body.data
                                  : "new Uint8Array(" + bytes_as_json_array(body.data) + ").buffer";
  return run_callback_script(channel_id,
                             "{ message: " + message + ", index: " + std::to_string(index) + " }");
}

std::string queued_message_script(std::uint32_t channel_id, std::uint64_t index,
                                  plugin_api::ResponseBody::Kind kind, std::uint32_t data_id) {
  const std::string data = plugin_api::json_value::quote(std::to_string(data_id));
  const std::string channel = std::to_string(channel_id);
  const std::string position = std::to_string(index);
  return fill_template(embedded::channel_fetch_js,
                       {{"fetch_command", plugin_api::json_value::quote(kChannelFetchCommand)},
                        {"data_id", data},
                        {"raw", kind == plugin_api::ResponseBody::Kind::raw ? "true" : "false"},
                        {"channel_id", channel},
                        {"index", position}});
}

Result<void> Channel::send(plugin_api::ResponseBody body) {
  // The index is taken before delivery and not given back on failure, so a failed send leaves a
  // gap and still counts in the end script. Concurrent senders get distinct indexes.
  const std::uint64_t index = state_->counter.fetch_add(1);
  if (channel_body_inline(body)) {
    return state_->webview->evaluate_script(inline_message_script(state_->id, index, body));
  }
  // Read now because the body is moved into the queue next. The body has to be queued before the
  // script is sent, since the page may fetch it at once.
  const auto kind = body.kind;
  const std::uint32_t data_id = state_->queue->push(std::move(body));
  auto sent =
      state_->webview->evaluate_script(queued_message_script(state_->id, index, kind, data_id));
  // No page will fetch it.
  if (!sent) state_->queue->take(data_id);
  return sent;
}

}  // namespace capsule::host::bridge
