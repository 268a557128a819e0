/*
 * Follows a call through the dispatcher's stages: the invoke key, the permission gate, the search
 * for a plugin and the plugin's reply. Each fixture differs in its permission set: the compiled
 * one, one that grants chosen commands, and one with an application manifest. The error text tells
 * where a call stopped, "not allowed by ACL" at the gate and "not found" after it, while a wrong
 * key gets no reply. Name splitting and the test for local origins are checked first, on their
 * own.
 */
#include "host/bridge/dispatcher.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/bridge/caller_origin.hpp"
#include "tests/unit/host/bridge/dispatch_fixture.hpp"
#include "tests/unit/host/bridge/listener_lookup.hpp"

namespace capsule::host::bridge {
namespace {

using fakes::DispatchFixture;
using fakes::request;
using nlohmann::json;

TEST(CommandName, SplitsAtTheFirstTwoBars) {
  // The prefix is matched by case; without it the whole text is the command and the plugin name is
  // empty. In `plugin:a|b|c` the plugin is a, the command is b, and the third part is dropped.
  struct Case {
    const char* full;
    bool plugin;
    const char* plugin_name;
    const char* command;
  } cases[] = {
      {"plugin:opener|open_url", true, "opener", "open_url"},
      {"plugin:event", true, "event", ""},
      {"plugin:a|b|c", true, "a", "b"},
      {"plugin:|x", true, "", "x"},
      {"plugin:", true, "", ""},
      {"Plugin:opener|open_url", false, "", "Plugin:opener|open_url"},
      {"greet", false, "", "greet"},
  };
  for (const auto& c : cases) {
    const CommandName name = split_command_name(c.full);
    EXPECT_EQ(name.is_plugin, c.plugin) << c.full;
    EXPECT_EQ(name.plugin, c.plugin_name) << c.full;
    EXPECT_EQ(name.command, c.command) << c.full;
  }
}

TEST(Origin, LocalForTheAppsOwnContentAndRegisteredSchemes) {
  const Url app = *parse_url("shell://localhost");
  const std::vector<std::string> schemes{"shell", "ipc"};
  struct Case {
    const char* url;
    bool local;
  } cases[] = {
      {"shell://localhost", true},
      {"shell://localhost/index.html", true},
      {"shell://other/", true},
      {"ipc://localhost/x", true},
      {"https://capsule.keplow.com/", false},
      {"http://localhost/", false},
      {"https://shell/", false},
      {"about:blank", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_local_origin(*parse_url(c.url), app, schemes), c.local) << c.url;
  }
  // Without "shell" among the web view's schemes, only the app's own host is local.
  EXPECT_TRUE(is_local_origin(*parse_url("shell://localhost/"), app, {}));
  // With no schemes registered the host has to match as well, and "other" is not the app's
  // "localhost".
  EXPECT_FALSE(is_local_origin(*parse_url("shell://other/"), app, {}));
}

using CompiledSetDispatch = DispatchFixture;

TEST_F(CompiledSetDispatch, RefusesEveryPluginCommandButTheChannelFetch) {
  // Refusals quote the full name. `fetch|x` would split to the same plugin and command as the
  // permitted fetch, yet it is refused, so the gate judges the whole text. Names without the
  // prefix are not judged by this set and end as not found; the empty name leaves two spaces in
  // its message.
  struct Case {
    const char* cmd;
    const char* origin;
    const char* error;
  } cases[] = {
      {"plugin:opener|open_url", "https://capsule.keplow.com",
       "Command plugin:opener|open_url not allowed by ACL"},
      {"plugin:opener|open_url", "shell://localhost",
       "Command plugin:opener|open_url not allowed by ACL"},
      {"plugin:event|listen", "https://capsule.keplow.com",
       "Command plugin:event|listen not allowed by ACL"},
      {"plugin:opener", "https://capsule.keplow.com", "Command plugin:opener not allowed by ACL"},
      {"plugin:event", "shell://localhost", "Command plugin:event not allowed by ACL"},
      {"plugin:probe|run", "https://capsule.keplow.com",
       "Command plugin:probe|run not allowed by ACL"},
      {"plugin:nosuch|x", "https://capsule.keplow.com",
       "Command plugin:nosuch|x not allowed by ACL"},
      {"plugin:__SHELL_CHANNEL__|fetch|x", "https://capsule.keplow.com",
       "Command plugin:__SHELL_CHANNEL__|fetch|x not allowed by ACL"},
      {"greet", "https://capsule.keplow.com", "Command greet not found"},
      {"Plugin:opener|open_url", "shell://localhost", "Command Plugin:opener|open_url not found"},
      {"", "https://capsule.keplow.com", "Command  not found"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(error_of(call(request(c.cmd, json::object(), c.origin))), c.error) << c.cmd;
  }
  // The probe was not called, so a refusal comes before the plugin.
  EXPECT_FALSE(probe_->grants_seen);
  EXPECT_FALSE(
      has_listener(events_.page_listeners(), "main", "e", [](const EventTarget&) { return true; }));
  EXPECT_TRUE(webview_->scripts().empty());
}

TEST_F(CompiledSetDispatch, TheChannelFetchPassesAndAnswersOnce) {
  const std::uint32_t raw = queue_->push(plugin_api::ResponseBody::raw("bytes"));
  const std::uint32_t text = queue_->push(plugin_api::ResponseBody::json_text(R"({"big":true})"));
  // Passing no id sends the request without the header.
  const auto fetch = [&](std::optional<std::string> id) {
    plugin_api::InvokeRequest r = request("plugin:__SHELL_CHANNEL__|fetch", nullptr);
    if (id) r.headers.add("Shell-Channel-Id", *id);
    return call(std::move(r));
  };

  const auto first = fetch(std::to_string(raw));
  ASSERT_TRUE(first && std::holds_alternative<plugin_api::ResponseBody>(*first));
  EXPECT_EQ(std::get<plugin_api::ResponseBody>(*first), plugin_api::ResponseBody::raw("bytes"));
  // The first fetch took the body out of the queue, so asking again for the same id fails.
  EXPECT_EQ(error_of(fetch(std::to_string(raw))), "data not found");
  // The id may carry a plus sign, as in a channel string.
  EXPECT_EQ(ok_json_of(fetch("+" + std::to_string(text))), R"({"big":true})");
  // A well-formed id that names nothing gives "data not found". Text that is no unsigned number is
  // reported like an absent header.
  EXPECT_EQ(error_of(fetch("99")), "data not found");
  EXPECT_EQ(error_of(fetch(std::nullopt)), "missing channel id header");
  EXPECT_EQ(error_of(fetch("seven")), "missing channel id header");
  EXPECT_EQ(error_of(fetch("-1")), "missing channel id header");
}

TEST_F(CompiledSetDispatch, AWrongInvokeKeyGetsNoReplyAndARateLimitedLineOnStandardError) {
  bool first = true;
  // Near misses: one character changed, nothing at all, and the right key with one character more,
  // so neither a shared beginning nor an empty key passes.
  for (const char* key : {"Key.Of-Twenty:Chars?", "", "Key.Of-Twenty:Chars!!"}) {
    plugin_api::InvokeRequest r = request("greet");
    r.invoke_key = key;
    ::testing::internal::CaptureStderr();
    // Standard error is captured around this one call, so the text read next belongs to it alone.
    const auto reply = call(std::move(r));
    const std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(reply) << key;
    if (first) {
      EXPECT_EQ(written, "ipc call dropped: it carried a wrong invoke key\n");
    } else {
      // Within a second of the first the line is held back; later it counts those held back.
      EXPECT_THAT(written,
                  ::testing::MatchesRegex("|ipc call dropped: it carried a wrong invoke key "
                                          "\\([0-9]+ more not shown\\)\n"));
    }
    // The line must not show the key. The first and last keys tried begin like the real one, so
    // this would catch either being written out.
    EXPECT_EQ(written.find("Key.Of"), std::string::npos);
    first = false;
  }
}

// Some of these grants name commands that no plugin handles. They let a call pass the gate and
// fail afterwards, in the search for a plugin.
class GrantingDispatch : public DispatchFixture {
 protected:
  GrantingDispatch()
      : DispatchFixture(fakes::granting({"plugin:event|listen", "plugin:event|emit", "plugin:event",
                                         "plugin:nosuch|cmd", "plugin:path|join",
                                         "plugin:probe|run", "plugin:probe|other"})) {}
};

TEST_F(GrantingDispatch, AdmittedCallsReachTheirPluginWithTheGrants) {
  plugin_api::InvokeRequest r = request("plugin:probe|run");
  r.headers.add("X-Extra", "yes");
  EXPECT_EQ(ok_json_of(call(std::move(r))), R"("ran")");
  // The command has a local and a remote grant, but the plugin is handed just the one that fits
  // the https origin.
  EXPECT_EQ(probe_->grants_seen, 1u);
  EXPECT_EQ(probe_->headers_seen.get("X-Extra"), "yes");

  // The same command from the app's own scheme passes by the local grant.
  EXPECT_EQ(ok_json_of(call(request("plugin:probe|run", json::object(), "shell://localhost"))),
            R"("ran")");
}

TEST_F(GrantingDispatch, AdmittedButUnknownCommandsAreNotFoundByTheirShortName) {
  // Four ways to miss: no such plugin, a plugin without commands, a plugin that turns this command
  // down, and an empty command. Past the gate the message uses the short name, so the last one has
  // two spaces.
  EXPECT_EQ(error_of(call(request("plugin:nosuch|cmd"))), "Command cmd not found");
  EXPECT_EQ(error_of(call(request("plugin:path|join"))), "Command join not found");
  EXPECT_EQ(error_of(call(request("plugin:probe|other"))), "Command other not found");
  EXPECT_EQ(error_of(call(request("plugin:event"))), "Command  not found");
}

TEST_F(GrantingDispatch, GrantsNameTheirWindowAndOrigin) {
  // Granted to window "main" and to https pages only.
  EXPECT_EQ(error_of(call(request("plugin:probe|run", json::object(), "http://capsule.example"))),
            "Command plugin:probe|run not allowed by ACL");
  // Differs from the fixture's web view in the second label alone. `call` is tied to that web
  // view, so this request is dispatched by hand.
  auto other = std::make_shared<plugin_api::fakes::FakeWebview>("main", "other");
  std::optional<plugin_api::InvokeResponse> reply;
  dispatcher_.dispatch(
      request("plugin:probe|run"), other,
      [&reply](plugin_api::InvokeResponse response) { reply = std::move(response); });
  EXPECT_EQ(error_of(reply), "Command plugin:probe|run not allowed by ACL");
}

TEST_F(GrantingDispatch, ListenRecordsTheListenerOnBothSides) {
  // The target has a key that `listen` does not need. It is still passed on to the page, as the
  // script below shows with its keys sorted.
  const json args{{"event", "shell://resize"},
                  {"target", {{"kind", "Window"}, {"label", "main"}, {"extra", 1}}},
                  {"handler", 77}};
  EXPECT_EQ(ok_json_of(call(request("plugin:event|listen", args))), "0");
  // The same arguments again make a second listener with its own id; equal listeners are not
  // merged.
  EXPECT_EQ(ok_json_of(call(request("plugin:event|listen", args))), "1");
  ASSERT_EQ(webview_->scripts().size(), 2u);
  EXPECT_EQ(
      webview_->scripts()[0],
      listen_script("shell://resize", 0, R"({"extra":1,"kind":"Window","label":"main"})", 77));
  const auto window_filter = [](const EventTarget& t) { return window_event_reaches("main", t); };
  // The host's side of the record: the listener is also found through a filter for events of
  // window "main".
  EXPECT_TRUE(has_listener(events_.page_listeners(), "main", "shell://resize", window_filter));

  // Without a payload the page receives null. One script delivers the event and names both
  // listeners, 0 and 1.
  EXPECT_EQ(ok_json_of(call(request("plugin:event|emit", {{"event", "shell://resize"}}))), "null");
  EXPECT_EQ(webview_->scripts().back(), delivery_script("shell://resize", "null", {0, 1}));
}

TEST_F(GrantingDispatch, ListenFailuresRegisterNothing) {
  const auto listen = [&](json args) {
    return error_of(call(request("plugin:event|listen", args)));
  };
  // The space makes the event name invalid.
  EXPECT_EQ(listen({{"event", "a b"}, {"target", {{"kind", "Any"}}}, {"handler", 1}}),
            "Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`.");
  EXPECT_EQ(listen({{"event", "e"}, {"target", {{"kind", "Foo"}}}, {"handler", 1}}),
            "invalid args `target` for command `listen`: unknown variant `Foo`, expected one of "
            "`Any`, `AnyLabel`, `App`, `Window`, `Webview`, `WebviewWindow`");
  // The handler is left out here; event and target are good.
  EXPECT_EQ(listen({{"event", "e"}, {"target", {{"kind", "Any"}}}}),
            "command listen missing required key handler");
  // None of the three failures above ran a script in the page.
  EXPECT_TRUE(webview_->scripts().empty());

  // The arguments are now good, but the script cannot be run in the page. The check below shows
  // that the host then keeps no listener either, so the two sides stay in step.
  webview_->set_gone();
  EXPECT_EQ(listen({{"event", "e"}, {"target", {{"kind", "Any"}}}, {"handler", 1}}),
            "the web view is gone");
  EXPECT_FALSE(
      has_listener(events_.page_listeners(), "main", "e", [](const EventTarget&) { return true; }));
}

TEST_F(GrantingDispatch, RawPayloadsCannotCarryKeyedArguments) {
  plugin_api::InvokeRequest r = request("plugin:event|emit");
  // Raw bytes have no keys, so `emit` cannot find its event and says so, instead of trying to read
  // the bytes as JSON.
  r.body = plugin_api::RawBody{"\x01"};
  EXPECT_EQ(error_of(call(std::move(r))),
            "command emit expected a value for key event but the IPC call used a bytes payload");
}

TEST_F(GrantingDispatch, APluginSeesTheBodyItsCallCarried) {
  EXPECT_EQ(ok_json_of(call(request("plugin:probe|run", {{"b", {1, "two"}}, {"a", nullptr}}))),
            "\"ran\"");
  // The body reaches the plugin as JSON text with sorted keys, a before b, whatever order the
  // caller wrote.
  EXPECT_EQ(probe_->body_seen, R"({"a":null,"b":[1,"two"]})");
  plugin_api::InvokeRequest raw = request("plugin:probe|run");
  // The length is given because the first byte is zero, which would otherwise end the string at
  // once.
  raw.body = plugin_api::RawBody{std::string("\0\xFF", 2)};
  EXPECT_EQ(ok_json_of(call(std::move(raw))), "\"ran\"");
  EXPECT_EQ(probe_->body_seen, std::string("\0\xFF", 2));
}

// The verdict comes from the head: a refused call comes back answered, an admitted one comes
// back to be run once its body is there.
TEST_F(GrantingDispatch, TheVerdictComesBeforeTheBody) {
  std::optional<plugin_api::InvokeResponse> reply;
  const auto keep = [&reply](plugin_api::InvokeResponse response) { reply = std::move(response); };
  // A refused call gives back nothing to run, and its error has already gone to `keep`.
  EXPECT_FALSE(dispatcher_.admit(request("plugin:opener|open_url"), webview_, keep));
  EXPECT_EQ(error_of(reply), "Command plugin:opener|open_url not allowed by ACL");
  reply.reset();
  auto admitted = dispatcher_.admit(request("plugin:probe|run"), webview_, keep);
  ASSERT_TRUE(admitted);
  // Admission by itself neither answers nor calls the plugin; both wait for `run`.
  EXPECT_FALSE(reply);
  EXPECT_FALSE(probe_->body_seen);
  // Replaces the body that came with the request. The probe sees this one, so the body is not read
  // before `run`.
  admitted->call.request.body = fakes::json_body({{"late", true}});
  dispatcher_.run(std::move(*admitted));
  EXPECT_EQ(ok_json_of(reply), "\"ran\"");
  EXPECT_EQ(probe_->body_seen, R"({"late":true})");
}

class ManifestDispatch : public DispatchFixture {
 protected:
  // "granted" has no plugin prefix, and the manifest flag makes the gate judge such names too.
  ManifestDispatch() : DispatchFixture(fakes::granting({"granted"}, true)) {}
};

TEST_F(ManifestDispatch, ApplicationCommandsAreJudgedWhenTheSetHasAManifest) {
  // Under the compiled set "greet" was merely not found; here it is stopped at the gate.
  EXPECT_EQ(error_of(call(request("greet"))), "Command greet not allowed by ACL");
  // Passes the gate, and then fails because nothing handles the command.
  EXPECT_EQ(error_of(call(request("granted"))), "Command granted not found");
}

}  // namespace
}  // namespace capsule::host::bridge
