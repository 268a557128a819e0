#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "base/result.hpp"
#include "plugin_api/invoke_response.hpp"
#include "plugin_api/json_view.hpp"
#include "plugin_api/webview_handle.hpp"

namespace capsule::host::bridge {

inline constexpr std::string_view kChannelPrefix = "__CHANNEL__:";
inline constexpr std::string_view kChannelFetchCommand = "plugin:__SHELL_CHANNEL__|fetch";

// The next id of `counter` that `in_use` does not claim. The counter wraps past the largest
// u32, so an id may come round again while its first holder still waits.
template <class InUse>
std::uint32_t next_free_id(std::atomic<std::uint32_t>& counter, const InUse& in_use) {
  for (;;) {
    const std::uint32_t id = counter.fetch_add(1, std::memory_order_relaxed);
    if (!in_use(id)) return id;
  }
}

// Bodies too large for an evaluated script, waiting for the page to fetch them
// once. Thread-safe.
class ChannelDataQueue {
 public:
  explicit ChannelDataQueue(std::uint32_t first_id = 0) : next_id_(first_id) {}

  // Stores the body under an id that holds no other body.
  std::uint32_t push(plugin_api::ResponseBody body);
  // Removes and returns the body; nothing when there is none under the id.
  std::optional<plugin_api::ResponseBody> take(std::uint32_t id);

 private:
  std::atomic<std::uint32_t> next_id_{0};
  std::mutex mutex_;
  std::unordered_map<std::uint32_t, plugin_api::ResponseBody> bodies_;
};

// A stream of results to one page callback. Copies share the stream; when the
// last copy goes, the page is told that the stream has ended.
class Channel {
 public:
  // The page's form, "__CHANNEL__:<callback id>". No command of this program takes a channel:
  // this is the bridge's channel support, for the host's plugins that stream results.
  static Result<Channel> from_argument(plugin_api::JsonView value,
                                       std::shared_ptr<plugin_api::WebviewHandle> webview,
                                       std::shared_ptr<ChannelDataQueue> queue);

  Channel(std::shared_ptr<plugin_api::WebviewHandle> webview, std::uint32_t id,
          std::shared_ptr<ChannelDataQueue> queue);

  std::uint32_t id() const { return state_->id; }
  // Fails when the web view cannot take the script.
  Result<void> send(plugin_api::ResponseBody body);

 private:
  struct State {
    std::shared_ptr<plugin_api::WebviewHandle> webview;
    std::uint32_t id;
    std::shared_ptr<ChannelDataQueue> queue;
    std::atomic<std::uint64_t> counter{0};
    ~State();
  };

  std::shared_ptr<State> state_;
};

// Whether a body goes inline into the script rather than through the queue.
bool channel_body_inline(const plugin_api::ResponseBody& body);
// The script of a send with the body inline.
std::string inline_message_script(std::uint32_t channel_id, std::uint64_t index,
                                  const plugin_api::ResponseBody& body);
// The script that tells the page that the channel ended after `sends` sends.
std::string channel_end_script(std::uint32_t channel_id, std::uint64_t sends);
// The script of a send whose body waits in the queue under `data_id`.
std::string queued_message_script(std::uint32_t channel_id, std::uint64_t index,
                                  plugin_api::ResponseBody::Kind kind, std::uint32_t data_id);

}  // namespace capsule::host::bridge
