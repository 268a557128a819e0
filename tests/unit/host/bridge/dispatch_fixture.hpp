/*
 * Supplies what the bridge tests need to push a call through a real dispatcher without threads.
 * `granting` builds a permission set, `request` builds a call with the right key, and the fixture
 * joins a registry, a gate and a fake web view to a dispatcher whose tasks run on the calling
 * thread. A reply is therefore there as soon as `call` returns, and the probe plugin shows what
 * reached a plugin on the way.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/glob.hpp"
#include "config/permissions/compiled_permission_set.hpp"
#include "config/permissions/permission_gate.hpp"
#include "host/bridge/builtin_plugins.hpp"
#include "host/bridge/dispatcher.hpp"
#include "host/bridge/plugin_registry.hpp"
#include "tests/unit/host/bridge/json_body.hpp"
#include "tests/unit/plugin_api/fake_webview.hpp"

namespace capsule::host::bridge::fakes {

// Exactly 20 characters long.
inline constexpr const char* kKey = "Key.Of-Twenty:Chars!";

// A component like the opener: handles "run", records what it was given.
class ProbePlugin final : public plugin_api::Plugin {
 public:
  std::string_view name() const override { return "probe"; }
  std::optional<std::string> page_script() const override { return "probe script"; }
  // Other commands are turned down, so a granted `plugin:probe|other` can show what happens past
  // the gate.
  bool handles(std::string_view command) const override { return command == "run"; }
  // Everything is recorded before the reply, so a test that has its answer can read the fields.
  void invoke(plugin_api::InvokeCall call) override {
    grants_seen = call.grants.size();
    headers_seen = call.request.headers;
    const auto* json = std::get_if<plugin_api::JsonDocument>(&call.request.body);
    body_seen =
        json ? json->value().to_json() : std::get<plugin_api::RawBody>(call.request.body).bytes;
    call.reply(plugin_api::ok_response("ran"));
  }

  // Empty until the first `invoke`, which tells a plugin that was not called from one called with
  // no grants.
  std::optional<std::size_t> grants_seen;
  HttpHeaders headers_seen;
  // The JSON text or the bytes of the body.
  std::optional<std::string> body_seen;
};

// Grants `commands` to every window "main", local or remote.
inline config::permissions::PermissionSet granting(std::initializer_list<const char*> commands,
                                                   bool app_manifest = false) {
  config::permissions::PermissionTables tables;
  for (const char* command : commands) {
    config::permissions::Grant local{
        std::nullopt, {*Glob::compile("main")}, {}, config::permissions::LocalContext{}};
    // The remote grant covers https pages only. A call comes from either local content or a remote
    // page, so it matches one of the two grants.
    config::permissions::Grant remote{std::nullopt,
                                      {*Glob::compile("main")},
                                      {},
                                      *config::permissions::RemoteContext::parse("https://*")};
    tables.allowed[command] = {std::move(local), std::move(remote)};
  }
  // When set, commands without the plugin prefix are judged by the gate as well.
  tables.app_manifest = app_manifest;
  auto set = config::permissions::PermissionSet::build({}, std::move(tables));
  EXPECT_TRUE(set.ok()) << set.error().message;
  return std::move(*set);
}

// The defaults pass: the key is right and the https origin fits the remote grant. Tests spoil one
// part at a time. The origin must parse, as the result is dereferenced.
inline plugin_api::InvokeRequest request(std::string cmd,
                                         const nlohmann::json& body = nlohmann::json::object(),
                                         std::string origin = "https://capsule.example") {
  plugin_api::InvokeRequest out;
  out.cmd = std::move(cmd);
  out.callback = 1;
  out.error = 2;
  out.url = *parse_url(origin);
  out.body = json_body(body);
  out.invoke_key = kKey;
  return out;
}

// Registry as start-up fills it (probe first, then the built-in groups), and a
// dispatcher that runs admitted commands inline.
class DispatchFixture : public ::testing::Test {
 protected:
  explicit DispatchFixture(
      config::permissions::PermissionSet set = config::permissions::compiled_permission_set())
      : gate_(std::move(set)) {
    auto probe = std::make_unique<ProbePlugin>();
    // Kept before the registry takes ownership; valid as long as `plugins_` lives.
    probe_ = probe.get();
    EXPECT_TRUE(plugins_.add(std::move(probe)).ok());
    EXPECT_TRUE(plugins_.add(std::make_unique<NamedPlugin>("path")).ok());
    // Shares `events_` with the fixture, so tests can look up the listeners that a call recorded.
    EXPECT_TRUE(plugins_.add(std::make_unique<EventPlugin>(events_)).ok());
    EXPECT_TRUE(plugins_.add(std::make_unique<ChannelPlugin>(queue_)).ok());
  }

  // The reply, or nothing when the dispatcher dropped it.
  std::optional<plugin_api::InvokeResponse> call(plugin_api::InvokeRequest request) {
    std::optional<plugin_api::InvokeResponse> reply;
    // The callback writes to a local variable by reference. That works because the task runs
    // before `dispatch` returns.
    dispatcher_.dispatch(
        std::move(request), webview_,
        [&reply](plugin_api::InvokeResponse response) { reply = std::move(response); });
    return reply;
  }

  // Errors are JSON strings, so parsing takes off the quotes. A dropped or successful call gives a
  // marker text, which makes a failed comparison readable.
  static std::string error_of(const std::optional<plugin_api::InvokeResponse>& reply) {
    if (!reply || !std::holds_alternative<plugin_api::InvokeError>(*reply)) return "<no error>";
    return nlohmann::json::parse(std::get<plugin_api::InvokeError>(*reply).json).get<std::string>();
  }
  // Returns the body text as it is, so a JSON string keeps its quotes: "ran" is compared with
  // them.
  static std::string ok_json_of(const std::optional<plugin_api::InvokeResponse>& reply) {
    if (!reply || !std::holds_alternative<plugin_api::ResponseBody>(*reply)) return "<no success>";
    return std::get<plugin_api::ResponseBody>(*reply).data;
  }

  plugin_api::fakes::FakeDirectory directory_;
  std::shared_ptr<plugin_api::fakes::FakeWebview> webview_ = directory_.add("main", "main");
  Events events_{directory_};
  std::shared_ptr<ChannelDataQueue> queue_ = std::make_shared<ChannelDataQueue>();
  PluginRegistry plugins_;
  ProbePlugin* probe_ = nullptr;
  config::permissions::PermissionGate gate_;
  // Declared last because it is built from the gate and the registry. The plugins are added
  // afterwards, in the constructor's body, and the dispatcher still finds them.
  Dispatcher dispatcher_{kKey, gate_, plugins_, *parse_url("shell://localhost"),
                         [](std::function<void()> task) { task(); }};
};

}  // namespace capsule::host::bridge::fakes
