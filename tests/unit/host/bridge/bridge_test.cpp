/*
 * Puts a whole bridge through its paces against a fake directory of web views. Plugins are
 * registered first; calls then enter as scheme requests or script messages, pass the permission
 * gate, run on the bridge's worker threads and answer through a responder or a script run in the
 * web view. Since answers come from other threads, the tests wait on promises and guard what they
 * collect with a mutex. Gate and directory are declared before the bridge in each test, so they
 * are destroyed after it.
 */
#include "host/bridge/bridge.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <mutex>
#include <set>
#include <thread>

#include "config/permissions/compiled_permission_set.hpp"
#include "host/bridge/init_scripts.hpp"
#include "tests/unit/host/bridge/dispatch_fixture.hpp"
#include "tests/unit/host/bridge/fake_scheme_request.hpp"

namespace capsule::host::bridge {
namespace {

using nlohmann::json;

// Baseline for the tests below, which change a field or two. The key has to equal the one the
// requests carry, or their calls would be dropped without an answer.
BridgeOptions options() {
  BridgeOptions out;
  out.invoke_key = fakes::kKey;
  out.app_url = *parse_url("shell://localhost");
  return out;
}

// Handles no command. It exists to show whether `initialise` got as far as this plugin, and to
// refuse navigation to one host.
class InitialisedPlugin final : public plugin_api::Plugin {
 public:
  explicit InitialisedPlugin(std::string name, bool fails = false)
      : name_(std::move(name)), fails_(fails) {}
  std::string_view name() const override { return name_; }
  bool handles(std::string_view) const override { return false; }
  void invoke(plugin_api::InvokeCall) override {}
  bool allows_navigation(const plugin_api::WebviewHandle&, const Url& url) const override {
    return url.host != "blocked.example";
  }
  Result<void> initialise(plugin_api::PluginContext&) override {
    // Set before the failure is returned, so a plugin that fails still counts as reached.
    initialised = true;
    if (fails_) return make_error("no");
    return {};
  }
  bool initialised = false;

 private:
  std::string name_;
  bool fails_;
};

// The path is percent-encoded: %3A is the colon and %7C the bar, giving `plugin:event|listen`.
// Tests aimed at another command replace the URL and keep the key, origin and callback headers.
HttpRequest listen_request() {
  HttpRequest request;
  request.method = "POST";
  request.url = "ipc://localhost/plugin%3Aevent%7Clisten";
  request.headers.add("Content-Type", "application/json");
  request.headers.add("Shell-Invoke-Key", fakes::kKey);
  // An https origin, which the remote half of the grants made by `fakes::granting` covers.
  request.headers.add("Origin", "https://capsule.keplow.com");
  request.headers.add("Shell-Callback", "1");
  request.headers.add("Shell-Error", "2");
  request.body = R"({"event":"shell://resize","target":{"kind":"Any"},"handler":9})";
  return request;
}

TEST(Bridge, ComponentScriptsFollowRegistrationOrder) {
  const config::permissions::PermissionGate gate(config::permissions::compiled_permission_set());
  plugin_api::fakes::FakeDirectory directory;
  Bridge bridge(gate, directory, options());
  ASSERT_TRUE(bridge.add_plugin(std::make_unique<fakes::ProbePlugin>()).ok());
  ASSERT_TRUE(bridge.add_builtin_plugins().ok());
  // A second plugin named "probe" is refused. The count of ten scripts below shows that it leaves
  // nothing behind.
  EXPECT_FALSE(bridge.add_plugin(std::make_unique<fakes::ProbePlugin>()).ok());

  const auto scripts = bridge.initialization_scripts("main", "main");
  // Five scripts come before those of the plugins, so the first registered plugin's script sits at
  // index 5.
  ASSERT_EQ(scripts.size(), 10u);
  EXPECT_EQ(scripts[5], "probe script");
  EXPECT_EQ(scripts[6], path_plugin_script());
  EXPECT_EQ(scripts[7], event_plugin_script());
  EXPECT_EQ(scripts[8], drag_region_script());
  EXPECT_EQ(scripts[9], print_script());
}

TEST(Bridge, InitialisesPluginsInOrderAndAsksThemAboutNavigation) {
  const config::permissions::PermissionGate gate(config::permissions::compiled_permission_set());
  plugin_api::fakes::FakeDirectory directory;
  Bridge bridge(gate, directory, options());
  auto first = std::make_unique<InitialisedPlugin>("first");
  auto second = std::make_unique<InitialisedPlugin>("second", true);
  auto third = std::make_unique<InitialisedPlugin>("third");
  // Taken before ownership moves into the bridge. The pointers stay good for as long as the bridge
  // holds the plugins, which here is to the end of the test.
  auto* first_seen = first.get();
  auto* third_seen = third.get();
  ASSERT_TRUE(bridge.add_plugin(std::move(first)).ok());
  ASSERT_TRUE(bridge.add_plugin(std::move(second)).ok());
  ASSERT_TRUE(bridge.add_plugin(std::move(third)).ok());
  const auto initialised = bridge.initialise_plugins();
  ASSERT_FALSE(initialised.ok());
  // The plugin's own message, "no", is wrapped with its name, so the failure can be traced to one
  // plugin.
  EXPECT_EQ(initialised.error().message, "plugin second failed to initialise: no");
  EXPECT_TRUE(first_seen->initialised);
  // Initialisation stops at the first failure: "second" fails, so "third" is not reached.
  EXPECT_FALSE(third_seen->initialised);

  const plugin_api::fakes::FakeWebview webview;
  // Navigation can still be asked about after a failed start. All three plugins give the same
  // answer to each URL, so this shows that their refusal counts, not which of them decides.
  EXPECT_TRUE(bridge.allows_navigation(webview, *parse_url("https://any.example/")));
  EXPECT_FALSE(bridge.allows_navigation(webview, *parse_url("https://blocked.example/")));
}

TEST(Bridge, AdmittedCommandsRunOnTheWorkerPoolAndAnswerTheScheme) {
  // The grant is needed to get past the gate: the compiled set refuses `plugin:event|listen`.
  const config::permissions::PermissionGate gate(fakes::granting({"plugin:event|listen"}));
  plugin_api::fakes::FakeDirectory directory;
  const auto webview = directory.add("main", "main");
  Bridge bridge(gate, directory, options());
  ASSERT_TRUE(bridge.add_builtin_plugins().ok());

  const HttpRequest request = listen_request();
  // Carries the answer together with the id of the thread that gave it. A promise can be set once,
  // so a second answer would throw.
  std::promise<std::pair<HttpResponse, std::thread::id>> answered;
  handle_scheme_request(bridge.dispatcher(), request, fakes::held_body(request.body), webview,
                        fakes::responder([&answered](HttpResponse response) {
                          answered.set_value({std::move(response), std::this_thread::get_id()});
                        }));
  auto [response, thread] = answered.get_future().get();
  // A different thread id proves that the command did not run inside `handle_scheme_request`.
  EXPECT_NE(thread, std::this_thread::get_id());
  EXPECT_EQ(response.headers.get("Shell-Response"), "ok");
  // The body is the id of the new listener, and the first id handed out is 0.
  EXPECT_EQ(response.body, "0");
  // Emitting shows that the listener was really recorded: the last script in the web view delivers
  // the payload to listener 0.
  ASSERT_TRUE(bridge.events().emit("shell://resize", json{{"width", 1}}).ok());
  EXPECT_EQ(webview->scripts().back(), delivery_script("shell://resize", R"({"width":1})", {0}));
}

// A command that keeps its call and answers later, from a thread of its own, with a view of
// the call's argument.
class LaterPlugin final : public plugin_api::Plugin {
 public:
  std::string_view name() const override { return "later"; }
  bool handles(std::string_view) const override { return true; }
  // Keeps the call instead of replying, so the worker is free again while the answer is still
  // owed. The lock is needed because two calls may arrive on different workers.
  void invoke(plugin_api::InvokeCall call) override {
    std::lock_guard lock(mutex_);
    kept_.push_back(std::move(call));
    // Fires at exactly two calls, one for each route the test uses. Setting the promise again
    // would throw.
    if (kept_.size() == 2) kept.set_value();
  }
  // Answers each kept call with its `value`, the calls already let go by the bridge.
  void answer_from_another_thread() {
    std::thread([this] {
      // `kept` is set while `invoke` still holds the mutex, so this lock also waits for that
      // `invoke` to finish.
      std::lock_guard lock(mutex_);
      for (plugin_api::InvokeCall& call : kept_)
        call.reply(plugin_api::ok_response(*call.args().value("value")));
      kept_.clear();
    }).join();
  }

  std::promise<void> kept;

 private:
  std::mutex mutex_;
  std::vector<plugin_api::InvokeCall> kept_;
};

TEST(Bridge, APluginThatAnswersLaterKeepsItsCallsDocument) {
  const config::permissions::PermissionGate gate(fakes::granting({"plugin:later|echo"}));
  plugin_api::fakes::FakeDirectory directory;
  const auto webview = directory.add("main", "main");
  auto later = std::make_unique<LaterPlugin>();
  LaterPlugin* plugin = later.get();
  Bridge bridge(gate, directory, options());
  ASSERT_TRUE(bridge.add_plugin(std::move(later)).ok());

  std::mutex mutex;
  std::vector<std::string> answers;
  HttpRequest scheme = listen_request();
  scheme.url = "ipc://localhost/plugin%3Alater%7Cecho";
  // `value` appears twice and the later one wins, so nothing of the first, 1e21 included, shows in
  // the answer.
  scheme.body = R"({"value":{"b":[1,"two"],"a":1e21},"value":{"z":null,"y":"\u00e9"}})";
  handle_scheme_request(bridge.dispatcher(), scheme, fakes::held_body(scheme.body), webview,
                        fakes::responder([&](HttpResponse response) {
                          std::lock_guard lock(mutex);
                          answers.push_back(response.body);
                        }));
  // The second call comes in as a script message: its key travels in the message itself, and its
  // answer goes back as a script rather than through the responder.
  handle_script_message(bridge.dispatcher(),
                        R"({"cmd":"plugin:later|echo","callback":1,"error":2,)"
                        R"("payload":{"value":[1.5,{"k":"v","a":[]}]},)"
                        R"("__SHELL_INVOKE_KEY__":")" +
                            std::string(fakes::kKey) + R"("})",
                        webview);
  plugin->kept.get_future().wait();
  // Returns after its thread has been joined, so both replies have been made before the checks
  // read them.
  plugin->answer_from_another_thread();
  EXPECT_EQ(answers, std::vector<std::string>{"{\"y\":\"\xC3\xA9\",\"z\":null}"});
  EXPECT_EQ(webview->scripts().back(),
            R"(window.__SHELL_INTERNALS__.runCallback(1, [1.5,{"a":[],"k":"v"}]))");
}

// A command that holds its worker until the test lets it go; it touches nothing of the plugin
// once held, since the bridge may be gone by then.
class HoldingPlugin final : public plugin_api::Plugin {
 public:
  // One promise for each step: the command has begun, it may go on, it has answered. Each can be
  // used once, so a `Hold` serves a single call.
  struct Hold {
    std::promise<void> started;
    std::promise<void> release;
    std::promise<void> answered;
  };
  explicit HoldingPlugin(std::shared_ptr<Hold> hold) : hold_(std::move(hold)) {}
  std::string_view name() const override { return "hold"; }
  bool handles(std::string_view) const override { return true; }
  void invoke(plugin_api::InvokeCall call) override {
    // A copy on the worker's own stack. Reading `hold_` after the wait would touch a plugin that
    // may already be destroyed.
    const std::shared_ptr<Hold> hold = hold_;
    hold->started.set_value();
    hold->release.get_future().wait();
    call.reply(plugin_api::ok_response(nullptr));
    // Set after the reply, so the test cannot end, and take its gate and directory away, while the
    // reply is still being made.
    hold->answered.set_value();
  }

 private:
  std::shared_ptr<Hold> hold_;
};

TEST(Bridge, QuittingWaitsABoundedTimeForACommandThatHangs) {
  const config::permissions::PermissionGate gate(fakes::granting({"plugin:hold|on"}));
  plugin_api::fakes::FakeDirectory directory;
  const auto webview = directory.add("main", "main");
  auto hold = std::make_shared<HoldingPlugin::Hold>();
  {
    BridgeOptions quick = options();
    // Leaving the block destroys the bridge while the command is blocked. If the wait had no
    // bound, the test would hang here, since `release` is set after the block.
    quick.quit_wait = std::chrono::milliseconds(50);
    Bridge bridge(gate, directory, quick);
    ASSERT_TRUE(bridge.add_plugin(std::make_unique<HoldingPlugin>(hold)).ok());
    HttpRequest request = listen_request();
    request.url = "ipc://localhost/plugin%3Ahold%7Con";
    handle_scheme_request(bridge.dispatcher(), request, fakes::held_body(request.body), webview,
                          fakes::responder([](HttpResponse) {}));
    // Makes sure the command is running, not just queued, when the bridge goes away.
    hold->started.get_future().wait();
  }
  // The bridge is gone with the command still held; let go, it still ends and answers.
  hold->release.set_value();
  hold->answered.get_future().wait();
}

TEST(Bridge, ListensRacingOnThePoolGetDistinctIds) {
  const config::permissions::PermissionGate gate(fakes::granting({"plugin:event|listen"}));
  plugin_api::fakes::FakeDirectory directory;
  const auto webview = directory.add("main", "main");
  BridgeOptions racing = options();
  // Several workers are needed for the listens to overlap and compete for ids.
  racing.worker_threads = 4;
  Bridge bridge(gate, directory, racing);
  ASSERT_TRUE(bridge.add_builtin_plugins().ok());

  constexpr int kCalls = 200;
  std::mutex mutex;
  std::set<std::string> ids;
  std::promise<void> all_answered;
  for (int i = 0; i < kCalls; ++i) {
    HttpRequest request = listen_request();
    handle_scheme_request(bridge.dispatcher(), request, fakes::held_body(request.body), webview,
                          fakes::responder([&](HttpResponse response) {
                            std::lock_guard lock(mutex);
                            ids.insert(response.body);
                            // A repeated id would collapse in the set and the size would stay
                            // below 200, so a clash shows as a test that waits for ever. The size
                            // reaches 200 on the last answer, so the promise is set once.
                            if (ids.size() == kCalls) all_answered.set_value();
                          }));
  }
  all_answered.get_future().wait();
  // Checks both ends of the expected run, 0 and 199.
  EXPECT_EQ(ids.count("0"), 1u);
  EXPECT_EQ(ids.count(std::to_string(kCalls - 1)), 1u);
  // Every listener was recorded: the delivery names all of them.
  ASSERT_TRUE(bridge.events().emit("shell://resize", nullptr).ok());
  const std::string delivery = webview->scripts().back();
  // The listener ids are the last array in the script. The payload is null and adds no bracket of
  // its own.
  const std::string ids_array = delivery.substr(delivery.rfind('['));
  // 200 ids are separated by 199 commas.
  EXPECT_EQ(std::count(ids_array.begin(), ids_array.end(), ','), kCalls - 1);
}

TEST(Bridge, MakesItsOwnKeyWhenNoneIsGiven) {
  const config::permissions::PermissionGate gate(config::permissions::compiled_permission_set());
  plugin_api::fakes::FakeDirectory directory;
  BridgeOptions own = options();
  own.invoke_key.clear();
  Bridge first(gate, directory, own);
  Bridge second(gate, directory, own);
  // Cuts from `const invokeKey = ` up to the next semicolon out of the script at index 2, so the
  // key is compared as the page sees it, quotes included.
  const auto key_line = [](const Bridge& bridge) {
    const std::string invoke = bridge.initialization_scripts("main", "main")[2];
    const auto start = invoke.find("const invokeKey = ");
    return invoke.substr(start, invoke.find(';', start) - start);
  };
  // The declaration with empty quotes is 20 characters long, so a 20-character key makes it 40.
  EXPECT_EQ(key_line(first).size(), std::string("const invokeKey = \"\"").size() + 20);
  // Both bridges were built from the same options, so the key belongs to the bridge and not to its
  // options.
  EXPECT_NE(key_line(first), key_line(second));
}

}  // namespace
}  // namespace capsule::host::bridge
