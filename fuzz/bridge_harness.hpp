#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/fatal.hpp"
#include "base/glob.hpp"
#include "config/permissions/permission_gate.hpp"
#include "host/bridge/builtin_plugins.hpp"
#include "host/bridge/channel.hpp"
#include "host/bridge/dispatcher.hpp"
#include "host/bridge/events.hpp"
#include "host/bridge/plugin_registry.hpp"
#include "plugin_api/webview_handle.hpp"

namespace capsule::fuzzing {

// The dispatcher is built with this key, so an input has to carry the same text to count as
// rightly keyed.
inline constexpr const char* kInvokeKey = "FuzzKey-0123456789ab";

// The main web view of a service page; scripts are taken and dropped.
class PageWebview final : public bridge::WebviewHandle {
 public:
  std::string label() const override { return "main"; }
  std::string window_label() const override { return "main"; }
  bridge::MainFrame main_frame() const override {
    return {"http://127.0.0.1:47615/", "http://127.0.0.1:47615/", false};
  }
  std::vector<std::string> custom_schemes() const override { return {"shell", "ipc"}; }
  Result<void> evaluate_script(std::string script) override {
    (void)script;
    return {};
  }
};

class OneWebview final : public bridge::WebviewDirectory {
 public:
  std::shared_ptr<bridge::WebviewHandle> find(const std::string& label) const override {
    return label == "main" ? webview : nullptr;
  }
  std::shared_ptr<PageWebview> webview = std::make_shared<PageWebview>();
};

// A dispatcher as start-up builds it, with the event commands granted to every page so
// that fuzzed calls reach the commands, and admitted commands run inline. Made anew for each
// input so that no state carries over; only the immutable permission set is shared.
class BridgeHarness {
 public:
  BridgeHarness() {
    add(std::make_unique<bridge::NamedPlugin>("path"));
    add(std::make_unique<bridge::EventPlugin>(events_));
    add(std::make_unique<bridge::ChannelPlugin>(queue_));
  }

  const bridge::Dispatcher& dispatcher() const { return dispatcher_; }
  std::shared_ptr<bridge::WebviewHandle> webview() const { return directory_.webview; }

 private:
  static const acl::PermissionGate& gate() {
    static const acl::PermissionGate shared(granting_events());
    return shared;
  }

  static acl::PermissionSet granting_events() {
    acl::PermissionTables tables;
    for (const char* command : {"plugin:event|listen", "plugin:event|unlisten",
                                "plugin:event|emit", "plugin:event|emit_to"}) {
      auto main = Glob::compile("main");
      auto anywhere = acl::RemoteContext::parse("*://*/*");
      if (!main || !anywhere) fatal("the fuzzing grants do not parse");
      // Two grants for each command, both for the label main: one for local pages, one for remote
      // pages whose URL fits the pattern.
      tables.allowed[command] = {acl::Grant{std::nullopt, {*main}, {}, acl::LocalContext{}},
                                 acl::Grant{std::nullopt, {*main}, {}, *anywhere}};
    }
    auto set = acl::PermissionSet::build({}, std::move(tables));
    if (!set) fatal(set.error().message);
    return std::move(*set);
  }

  void add(std::unique_ptr<bridge::Plugin> plugin) {
    // Going on without a plugin would quietly leave its commands untested.
    if (!plugins_.add(std::move(plugin))) fatal("a fuzzing plugin could not be registered");
  }

  // Members are built in this order: events_ needs directory_, and dispatcher_ needs plugins_.
  OneWebview directory_;
  bridge::Events events_{directory_};
  std::shared_ptr<bridge::ChannelDataQueue> queue_ = std::make_shared<bridge::ChannelDataQueue>();
  bridge::PluginRegistry plugins_;
  bridge::Dispatcher dispatcher_{kInvokeKey, gate(), plugins_, *parse_url("shell://localhost"),
                                 [](std::function<void()> task) { task(); }};
};

}  // namespace capsule::fuzzing
