/*
 * Tests the opener plugin in two settings: called directly with chosen grants, and behind the real
 * dispatcher with a permission set. A call passes from command to scope check to FakeOpener, and
 * its answer comes back through a callback that the helpers capture. The direct tests cover scope
 * decisions and error texts, the others cover admission, unknown commands and refusal by the
 * permission rules. Both fixtures initialise the plugin before any call, because it needs the
 * services context.
 */
#include "components/opener/opener_plugin.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/permissions/compiled_permission_set.hpp"
#include "host/bridge/dispatcher.hpp"
#include "host/bridge/plugin_registry.hpp"
#include "tests/unit/components/opener/bridge_services.hpp"
#include "tests/unit/components/opener/fake_opener.hpp"
#include "tests/unit/components/opener/opener_scope_fixtures.hpp"
#include "tests/unit/host/bridge/json_body.hpp"
#include "tests/unit/plugin_api/fake_webview.hpp"

namespace capsule::components::opener {
namespace {

using nlohmann::json;
using testing::entry;
using testing::FakeOpener;
using Opened = FakeOpener::Opened;

// These ids tie a grant to its entry in command_scopes; granting_set and the tests must use the
// same ones.
constexpr std::uint64_t kScope = 7;
constexpr std::uint64_t kBrokenScope = 8;
// Given both to the dispatcher and to each request, so the two always match in these tests.
constexpr const char* kKey = "Key.Of-Twenty:Chars!";

// Without a scope id the grant adds no scope of its own, and only the global opener scope can
// allow the target.
config::permissions::Grant grant(std::optional<std::uint64_t> scope) {
  return config::permissions::Grant{
      scope,
      {*Glob::compile("main")},
      {},
      *config::permissions::RemoteContext::parse("https://capsule.example/*")};
}

// Command scope 7 allows allowed.example; the global scope allows mailto and denies a part of
// allowed.example; scope 8 holds an entry the opener cannot read.
config::permissions::PermissionSet granting_set() {
  config::permissions::PermissionTables tables;
  // open_file is granted although the plugin has no such command. That lets a call to it pass the
  // permission check and show what an unknown command answers.
  for (const char* command : {"open_url", "open_path", "reveal_item_in_dir", "open_file"}) {
    tables.allowed[std::string("plugin:opener|") + command] = {grant(kScope)};
  }
  tables.command_scopes[kScope].allow = {entry("url", "https://allowed.example/*")};
  // A number where a pattern text belongs. The set still builds, and the error appears only when
  // the plugin reads the scope for a call.
  tables.command_scopes[kBrokenScope].allow = {json{{"url", 1}}};
  tables.global_scopes["opener"].allow = {entry("url", "mailto:*")};
  tables.global_scopes["opener"].deny = {entry("url", "https://allowed.example/private/*")};
  auto set = config::permissions::PermissionSet::build({}, std::move(tables));
  EXPECT_TRUE(set.ok()) << set.error().message;
  return std::move(*set);
}

// The error travels as a JSON string, so parsing removes its quotes. For any other response the
// fixed text makes the comparison fail readably instead of throwing.
std::string error_of(const plugin_api::InvokeResponse& response) {
  if (!std::holds_alternative<plugin_api::InvokeError>(response)) return "<no error>";
  return json::parse(std::get<plugin_api::InvokeError>(response).json).get<std::string>();
}

// Returns the body as raw text, which is why a command without a result is compared with "null".
std::string ok_of(const plugin_api::InvokeResponse& response) {
  if (!std::holds_alternative<plugin_api::ResponseBody>(response)) return "<no success>";
  return std::get<plugin_api::ResponseBody>(response).data;
}

class OpenerPluginTest : public ::testing::Test {
 protected:
  OpenerPluginTest() { EXPECT_TRUE(plugin.initialise(services.context).ok()); }

  // Every reply of one call.
  std::vector<plugin_api::InvokeResponse> invoke(std::string command, const json& body,
                                                 std::vector<config::permissions::Grant> grants) {
    // A list and not a single value, so a second reply to the same call would be noticed. The
    // callback refers to this local, so replies must arrive before invoke returns.
    std::vector<plugin_api::InvokeResponse> replies;
    plugin_api::InvokeRequest request;
    request.cmd = "plugin:opener|" + command;
    request.body = host::bridge::fakes::json_body(body);
    // command is moved here, after cmd was built from a copy of it above.
    plugin.invoke({std::move(request), std::move(command), nullptr, std::move(grants),
                   [&replies](plugin_api::InvokeResponse response) {
                     replies.push_back(std::move(response));
                   }});
    return replies;
  }

  // Members are built in this order: services needs the gate, and the plugin needs the opener.
  config::permissions::PermissionGate gate{granting_set()};
  testing::BridgeServices services{gate};
  std::shared_ptr<FakeOpener> opener = std::make_shared<FakeOpener>();
  OpenerPlugin plugin{{}, opener};
};

TEST_F(OpenerPluginTest, IsNamedOpenerAndHandlesItsThreeCommandsExactly) {
  EXPECT_EQ(plugin.name(), "opener");
  for (const char* command : {"open_url", "open_path", "reveal_item_in_dir"}) {
    EXPECT_TRUE(plugin.handles(command)) << command;
  }
  // Near misses in case, spacing and punctuation, plus open_file, which is granted but not
  // implemented.
  for (const char* command : {"", "open", "Open_url", "open_url ", "open_file", "open-url"}) {
    EXPECT_FALSE(plugin.handles(command)) << command;
  }
}

TEST_F(OpenerPluginTest, InstallsTheClickScriptOnlyWithClickInterception) {
  const auto script = plugin.page_script();
  ASSERT_TRUE(script);
  EXPECT_NE(script->find("window.addEventListener('click'"), std::string::npos);
  // The closing sourceURL line gives the injected script a name in the browser's developer tools.
  EXPECT_TRUE(script->ends_with("\n//# sourceURL=components/opener/click_interception.js\n"));
  EXPECT_FALSE(OpenerPlugin({.intercept_clicks = false}, opener).page_script());
}

TEST_F(OpenerPluginTest, JudgesUrlsByTheAdmittingGrantsScopesAndTheGlobalScope) {
  struct Case {
    const char* url;
    std::vector<config::permissions::Grant> grants;
    bool opened;
  };
  // The third URL matches the allow entry of scope 7 and also the global deny, and the deny wins.
  // The fourth is the first URL again, but without scope 7 only mailto is allowed.
  const std::vector<Case> cases = {
      {"https://allowed.example/a", {grant(kScope)}, true},
      {"mailto:someone@example.com", {grant(std::nullopt)}, true},
      {"https://allowed.example/private/a", {grant(kScope)}, false},
      {"https://allowed.example/a", {grant(std::nullopt)}, false},
      {"https://elsewhere.example/", {grant(kScope)}, false},
  };
  for (const Case& c : cases) {
    // The fake keeps its records across calls, so each case starts from an empty list.
    opener->opened.clear();
    const auto replies = invoke("open_url", {{"url", c.url}}, c.grants);
    ASSERT_EQ(replies.size(), 1u) << c.url;
    if (c.opened) {
      EXPECT_EQ(ok_of(replies[0]), "null") << c.url;
      EXPECT_EQ(opener->opened, (std::vector<Opened>{{c.url, {}}}));
    } else {
      EXPECT_EQ(error_of(replies[0]),
                std::string("opening URL ") + c.url + " is not allowed by the opener scope");
      EXPECT_TRUE(opener->opened.empty()) << c.url;
    }
  }
}

TEST_F(OpenerPluginTest, RepliesOnceWithTheErrorOfAnyFailure) {
  // These calls run while the list is being built, before a failure is set on the fake, so their
  // errors come from the plugin itself.
  const std::vector<std::pair<std::vector<plugin_api::InvokeResponse>, std::string>> cases = {
      {invoke("open_url", {{"url", "https://allowed.example/"}}, {grant(kBrokenScope)}),
       R"(invalid opener scope entry {"url":1}: patterns must be texts)"},
      {invoke("open_url", json::object(), {grant(kScope)}),
       "command open_url missing required key url"},
      {invoke("reveal_item_in_dir", {{"paths", json::array()}}, {grant(kScope)}),
       "reveal_item_in_dir needs at least one path"},
  };
  for (const auto& [replies, message] : cases) {
    ASSERT_EQ(replies.size(), 1u) << message;
    EXPECT_EQ(error_of(replies[0]), message);
  }
  // From here the target is allowed and the opener fails; its text must reach the reply unchanged.
  opener->failure = "no application opens https://allowed.example/: no handler";
  const auto replies = invoke("open_url", {{"url", "https://allowed.example/"}}, {grant(kScope)});
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(error_of(replies[0]), *opener->failure);
}

// The opener behind the bridge's dispatcher, registered as start-up registers it.
class OpenerBehindTheDispatcher : public ::testing::Test {
 protected:
  // A derived fixture can pass another permission set. All members below exist before this body
  // runs, and the plugin has to be added before initialise_all can reach it.
  explicit OpenerBehindTheDispatcher(config::permissions::PermissionSet set = granting_set())
      : gate(std::move(set)) {
    EXPECT_TRUE(plugins.add(make_opener_plugin({}, opener)).ok());
    EXPECT_TRUE(plugins.initialise_all(services.context).ok());
  }

  // Sends a command the way a page would and returns the last reply, or nothing if none had
  // arrived when dispatch returned.
  std::optional<plugin_api::InvokeResponse> call(std::string cmd, json body) {
    plugin_api::InvokeRequest request;
    request.cmd = std::move(cmd);
    // This address falls under the remote pattern in grant and differs from the shell address
    // given to the dispatcher, so the grant's remote context is exercised as well.
    request.url = *parse_url("https://capsule.example/page");
    request.body = host::bridge::fakes::json_body(body);
    request.invoke_key = kKey;
    std::optional<plugin_api::InvokeResponse> reply;
    dispatcher.dispatch(std::move(request), webview, [&reply](plugin_api::InvokeResponse response) {
      reply = std::move(response);
    });
    return reply;
  }

  config::permissions::PermissionGate gate;
  testing::BridgeServices services{gate};
  std::shared_ptr<FakeOpener> opener = std::make_shared<FakeOpener>();
  host::bridge::PluginRegistry plugins;
  std::shared_ptr<plugin_api::fakes::FakeWebview> webview =
      std::make_shared<plugin_api::fakes::FakeWebview>();
  // The last argument runs a task at once on the calling thread, so no queue has to be drained
  // before the reply is read.
  host::bridge::Dispatcher dispatcher{kKey, gate, plugins, *parse_url("shell://localhost"),
                                      [](std::function<void()> task) { task(); }};
};

TEST_F(OpenerBehindTheDispatcher, AdmittedCallsReachTheOpenerWithTheirGrants) {
  const auto reply = call("plugin:opener|open_url", {{"url", "https://allowed.example/x"}});
  ASSERT_TRUE(reply);
  EXPECT_EQ(ok_of(*reply), "null");
  EXPECT_EQ(opener->opened, (std::vector<Opened>{{"https://allowed.example/x", {}}}));

  // The grant admits the command, so the answer is "not found" and not a permission refusal.
  const auto unknown = call("plugin:opener|open_file", {{"path", "/tmp"}});
  ASSERT_TRUE(unknown);
  EXPECT_EQ(error_of(*unknown), "Command open_file not found");
}

class OpenerUnderTheCompiledPermissions : public OpenerBehindTheDispatcher {
 protected:
  // Swaps the hand-made permission set for the compiled one and leaves the rest of the setup as it
  // is.
  OpenerUnderTheCompiledPermissions()
      : OpenerBehindTheDispatcher(config::permissions::compiled_permission_set()) {}
};

TEST_F(OpenerUnderTheCompiledPermissions, EveryCallIsRefusedBeforeTheOpener) {
  for (const char* command : {"open_url", "open_path", "reveal_item_in_dir"}) {
    const std::string name = std::string("plugin:opener|") + command;
    // One body carries the keys of all three commands, so a refusal cannot be due to a missing
    // argument.
    const auto reply = call(name, {{"url", "https://a.example/"}, {"path", "/"}, {"paths", {"/"}}});
    ASSERT_TRUE(reply);
    EXPECT_EQ(error_of(*reply), "Command " + name + " not allowed by ACL");
  }
  EXPECT_TRUE(opener->opened.empty() && opener->revealed.empty());
}

}  // namespace
}  // namespace capsule::components::opener
