#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/bridge/channel.hpp"
#include "host/bridge/events.hpp"
#include "plugin_api/plugin.hpp"

namespace capsule::host::bridge {

// A built-in command group that exists by name (and page script) only: no
// call of it gets past the permission set, and it handles no command.
class NamedPlugin final : public plugin_api::Plugin {
 public:
  explicit NamedPlugin(std::string name, std::optional<std::string> script = std::nullopt)
      : name_(std::move(name)), script_(std::move(script)) {}

  std::string_view name() const override { return name_; }
  std::optional<std::string> page_script() const override { return script_; }
  bool handles(std::string_view) const override { return false; }
  // Never called: the dispatcher hands a plugin only the commands it handles.
  void invoke(plugin_api::InvokeCall call) override;

 private:
  std::string name_;
  std::optional<std::string> script_;
};

// Plugin "event": listen, unlisten, emit and emit_to.
class EventPlugin final : public plugin_api::Plugin {
 public:
  explicit EventPlugin(Events& events) : events_(events) {}

  std::string_view name() const override { return "event"; }
  std::optional<std::string> page_script() const override;
  bool handles(std::string_view command) const override;
  void invoke(plugin_api::InvokeCall call) override;

 private:
  Events& events_;
};

// Plugin "__SHELL_CHANNEL__": fetch, which hands the page a queued channel body once.
class ChannelPlugin final : public plugin_api::Plugin {
 public:
  static constexpr std::string_view kFetch = "fetch";

  explicit ChannelPlugin(std::shared_ptr<ChannelDataQueue> queue) : queue_(std::move(queue)) {}

  std::string_view name() const override { return "__SHELL_CHANNEL__"; }
  bool handles(std::string_view command) const override { return command == kFetch; }
  // A lookup in the queue, under its mutex.
  bool answers_at_once(std::string_view command) const override { return command == kFetch; }
  void invoke(plugin_api::InvokeCall call) override;

 private:
  std::shared_ptr<ChannelDataQueue> queue_;
};

}  // namespace capsule::host::bridge
