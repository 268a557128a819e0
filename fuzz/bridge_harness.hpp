/*
 * Sets up in memory what a bridge call passes through, so that a fuzz target can drive a real
 * dispatcher without a window or an event loop. A target makes a BridgeHarness, then hands its
 * dispatcher and its single web view to the transport under test. The events object looks web
 * views up in the harness's directory, and the channel plugin works on the harness's queue. A
 * failure while setting up ends the process through fatal, so it is not mistaken for a result of
 * the input.
 */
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

// The dispatcher is built with this key, and scheme_request_fuzzer compares the request's
// Shell-Invoke-Key header with the same constant to decide whether a body may be read.
inline constexpr const char* kInvokeKey = "FuzzKey-0123456789ab";

// The main web view of a service page; scripts are taken and dropped.
class PageWebview final : public plugin_api::WebviewHandle {
 public:
  std::string label() const override { return "main"; }
  std::string window_label() const override { return "main"; }
  plugin_api::MainFrame main_frame() const override {
    return {"http://127.0.0.1:47615/", "http://127.0.0.1:47615/", false};
  }
  std::vector<std::string> custom_schemes() const override { return {"shell", "ipc"}; }
  Result<void> evaluate_script(std::string script) override {
    (void)script;
    // Success although nothing runs, so the sending code carries on as if the page had taken the
    // script.
    return {};
  }
};

class OneWebview final : public plugin_api::WebviewDirectory {
 public:
  std::shared_ptr<plugin_api::WebviewHandle> find(const std::string& label) const override {
    // Any label but "main" gives null, which lets fuzzed labels also take the path where no web
    // view is found.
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
    add(std::make_unique<host::bridge::NamedPlugin>("path"));
    add(std::make_unique<host::bridge::EventPlugin>(events_));
    add(std::make_unique<host::bridge::ChannelPlugin>(queue_));
  }

  const host::bridge::Dispatcher& dispatcher() const { return dispatcher_; }
  std::shared_ptr<plugin_api::WebviewHandle> webview() const { return directory_.webview; }

 private:
  static const config::permissions::PermissionGate& gate() {
    // Built on the first call and kept for the life of the process, so later harnesses skip
    // compiling the grants.
    static const config::permissions::PermissionGate shared(granting_events());
    return shared;
  }

  static config::permissions::PermissionSet granting_events() {
    config::permissions::PermissionTables tables;
    for (const char* command : {"plugin:event|listen", "plugin:event|unlisten",
                                "plugin:event|emit", "plugin:event|emit_to"}) {
      auto main = Glob::compile("main");
      auto anywhere = config::permissions::RemoteContext::parse("*://*/*");
      if (!main || !anywhere) fatal("the fuzzing grants do not parse");
      tables.allowed[command] = {
          config::permissions::Grant{
              std::nullopt, {*main}, {}, config::permissions::LocalContext{}},
          config::permissions::Grant{std::nullopt, {*main}, {}, *anywhere}};
    }
    auto set = config::permissions::PermissionSet::build({}, std::move(tables));
    if (!set) fatal(set.error().message);
    return std::move(*set);
  }

  void add(std::unique_ptr<plugin_api::Plugin> plugin) {
    if (!plugins_.add(std::move(plugin))) fatal("a fuzzing plugin could not be registered");
  }

  // Members are built in this order: events_ needs directory_, and dispatcher_ needs plugins_,
  // which the constructor body fills only afterwards.
  OneWebview directory_;
  host::bridge::Events events_{directory_};
  std::shared_ptr<host::bridge::ChannelDataQueue> queue_ =
      std::make_shared<host::bridge::ChannelDataQueue>();
  host::bridge::PluginRegistry plugins_;
  // The last argument runs a task at once on the caller's thread, which is why
  // scheme_request_fuzzer can count answers as soon as the handler returns.
  host::bridge::Dispatcher dispatcher_{kInvokeKey, gate(), plugins_,
                                       *parse_url("shell://localhost"),
                                       [](std::function<void()> task) { task(); }};
};

}  // namespace capsule::fuzzing
