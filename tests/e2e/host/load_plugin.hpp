#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>

#include "host/bridge/channel.hpp"
#include "host/bridge/events.hpp"
#include "plugin_api/plugin.hpp"

namespace capsule::testing {

// Plugin "load": the native side of the load and fault tests.
//   probe {value}        counts the call and answers the value
//   hits                 how many probe calls arrived
//   stream {channel, messages: [{raw, size}]}
//                        sends one message of each kind and size on the channel, in order;
//                        message i carries i (JSON: the text "i:xxx…", raw: i in its first
//                        four bytes, little-endian), then lets go of the channel
//   leftovers            how many bodies of the last stream still wait in the channel data
//                        queue (taking them)
//   storm {event, count} emits the event count times with payload {"i": i}
class LoadPlugin final : public plugin_api::Plugin {
 public:
  std::string_view name() const override { return "load"; }
  bool handles(std::string_view command) const override;
  void invoke(plugin_api::InvokeCall call) override;
  Result<void> initialise(plugin_api::PluginContext& context) override;

 private:
  plugin_api::InvokeResponse stream(const plugin_api::InvokeCall& call);
  plugin_api::InvokeResponse leftovers();
  plugin_api::InvokeResponse storm(const plugin_api::InvokeCall& call);

  host::bridge::Events* events_ = nullptr;
  std::shared_ptr<host::bridge::ChannelDataQueue> queue_;
  std::atomic<std::uint64_t> hits_{0};
  std::mutex stream_mutex_;
  // Data ids strictly between these two were the last stream's (the queue's ids are sequential).
  std::uint32_t stream_before_ = 0;
  std::uint32_t stream_after_ = 0;
};

}  // namespace capsule::testing
