/*
 * Drives a page's call through both of its ways into the host, up to the answer the page would
 * see. handle_scheme_request takes an HTTP request with a body that is fetched on demand, and ends
 * in one response or one network error. handle_script_message takes a JSON text and answers by
 * running scripts in the webview, which the fake records in order. Both feed the fixture's
 * dispatcher, so the same refusals appear in two forms. Success goes to callback 11 and errors to
 * 12 throughout.
 */
#include "host/bridge/transports.hpp"

#include <gtest/gtest.h>

#include "host/bridge/page_json.hpp"
#include "host/bridge/reply.hpp"
#include "tests/unit/host/bridge/dispatch_fixture.hpp"
#include "tests/unit/host/bridge/fake_scheme_request.hpp"

namespace capsule::host::bridge {
namespace {

using fakes::DispatchFixture;
using nlohmann::json;

// The command goes into the URL as it stands, so callers must pass it percent-encoded, as in
// plugin%3Aopener%7Copen_url. The key and origin are the ones the fixture accepts; tests spoil
// single headers afterwards.
HttpRequest post(std::string command) {
  HttpRequest request;
  request.method = "POST";
  request.url = "ipc://localhost/" + std::move(command);
  request.headers.add("Content-Type", "application/json");
  request.headers.add("Shell-Invoke-Key", fakes::kKey);
  request.headers.add("Origin", "https://capsule.keplow.com");
  request.headers.add("Shell-Callback", "11");
  request.headers.add("Shell-Error", "12");
  return request;
}

// Sends one request through the scheme handler with fakes for its body and responder. The
// fixture's constructors are inherited so that a derived fixture can start with other grants.
class SchemeTransport : public DispatchFixture {
 protected:
  using DispatchFixture::DispatchFixture;

  // The response, or nothing when the request was failed with a network error. The request's
  // body is held until it is asked for.
  std::optional<HttpResponse> send(HttpRequest request, bool gone = false,
                                   std::optional<platform::BodyFailure> failure = std::nullopt) {
    std::optional<HttpResponse> response;
    int finished = 0;
    int failed = 0;
    // The body is moved out in its own statement because the next call moves the whole request,
    // and the order of two moves among one call's arguments is not specified. The handler can now
    // reach the body only by asking for it.
    auto body = fakes::held_body(std::move(request.body), asked_, failure);
    // The callbacks below refer to this function's locals, so they must have run before it
    // returns. That holds because commands run inline in this fixture.
    handle_scheme_request(dispatcher_, std::move(request), std::move(body),
                          gone ? nullptr : webview_,
                          fakes::responder(
                              [&](HttpResponse r) {
                                ++finished;
                                response = std::move(r);
                              },
                              [&] { ++failed; }));
    // Admitted commands run inline here, so every path has ended.
    EXPECT_EQ(finished + failed, 1) << "a scheme request is finished exactly once";
    // An empty result means the failure callback ran, as the count above rules out that neither
    // did.
    return response;
  }

  // What the last request's body was asked for.
  std::shared_ptr<fakes::BodyAsked> asked_ = std::make_shared<fakes::BodyAsked>();
};

TEST_F(SchemeTransport, MethodsAndMissingWebviews) {
  HttpRequest options = post("x");
  options.method = "OPTIONS";
  // The webview is gone here, yet the preflight succeeds: OPTIONS is answered before a webview is
  // needed.
  auto preflight = send(options, true);
  ASSERT_TRUE(preflight);
  EXPECT_EQ(preflight->status, 200);
  EXPECT_EQ(preflight->body, "");
  EXPECT_EQ(preflight->headers.get("Access-Control-Allow-Headers"), "*");
  EXPECT_EQ(preflight->headers.get("Access-Control-Allow-Origin"), "*");
  EXPECT_EQ(preflight->headers.get("Access-Control-Expose-Headers"), "Shell-Response");

  // The method is compared with its case, so "post" is refused like GET.
  for (const char* method : {"GET", "PUT", "post"}) {
    HttpRequest other = post("x");
    other.method = method;
    const auto refused = send(other);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 405) << method;
    EXPECT_EQ(refused->body, "only POST and OPTIONS are allowed");
    EXPECT_EQ(refused->headers.get("Access-Control-Allow-Origin"), "*");
  }

  const auto gone = send(post("x"), true);
  // Here the transport itself failed, so the answer is plain text with status 500 and without
  // Shell-Response, unlike a command's own error.
  EXPECT_EQ(gone->status, 500);
  EXPECT_EQ(gone->headers.get("Content-Type"), "text/plain");
  EXPECT_EQ(gone->body, "failed to acquire webview reference");
  EXPECT_FALSE(gone->headers.get("Shell-Response"));
}

TEST_F(SchemeTransport, ParseFailuresAreAnsweredWithTheReason) {
  HttpRequest bad = post("x");
  // The webview exists and the key is right, so the bad callback id is the only reason left for
  // the failure.
  bad.headers.set("Shell-Callback", "-1");
  const auto response = send(bad);
  EXPECT_EQ(response->status, 500);
  EXPECT_EQ(response->body, "Shell-Callback header value must be a numeric string");
  EXPECT_EQ(response->headers.get("Access-Control-Expose-Headers"), "Shell-Response");
}

TEST_F(SchemeTransport, BodiesNestedTooDeeplyAreRefusedBeforeTheirPluginRuns) {
  // 129 is the first depth over the limit, and 100'000 shows that the size of the excess makes no
  // difference to the answer.
  for (int depth : {129, 100'000}) {
    HttpRequest deep = post("plugin%3A__SHELL_CHANNEL__%7Cfetch");
    deep.body = std::string(depth, '[') + std::string(depth, ']');
    const auto response = send(deep);
    ASSERT_TRUE(response) << depth;
    EXPECT_EQ(response->status, 500);
    EXPECT_EQ(response->headers.get("Content-Type"), "text/plain");
    EXPECT_EQ(response->body, "JSON nests deeper than 128 levels");
  }
  HttpRequest deepest = post("plugin%3A__SHELL_CHANNEL__%7Cfetch");
  deepest.body = std::string(128, '[') + std::string(128, ']');
  // At exactly 128 levels the body is accepted and the plugin runs. The text is quoted because it
  // is the command's JSON error, where the refusals above are plain text.
  EXPECT_EQ(send(deepest)->body, R"("missing channel id header")");
}

// Only an admitted call's body is read, up to the limit and with the parser's room after it;
// every other call is judged from its head, its body let go unread, however broken.
TEST_F(SchemeTransport, OnlyAnAdmittedCallsBodyIsRead) {
  HttpRequest admitted = post("plugin%3A__SHELL_CHANNEL__%7Cfetch");
  admitted.body = "{}";
  EXPECT_EQ(send(admitted)->body, R"("missing channel id header")");
  // The fake notes what was asked of it: that the body was read, the size limit, and the spare
  // room to keep behind the bytes for the parser.
  EXPECT_TRUE(asked_->read);
  EXPECT_EQ(asked_->limit, kIpcBodyLimit);
  EXPECT_EQ(asked_->room_after, kPageJsonSpare);

  HttpRequest refused = post("plugin%3Aopener%7Copen_url");
  HttpRequest unknown = post("greet");
  HttpRequest wrong_key = post("plugin%3A__SHELL_CHANNEL__%7Cfetch");
  wrong_key.headers.set("Shell-Invoke-Key", "not the key");
  HttpRequest bad_head = post("plugin%3A__SHELL_CHANNEL__%7Cfetch");
  bad_head.headers.set("Shell-Error", "x");
  ::testing::internal::CaptureStderr();
  // Each call fails for its own reason before the body matters: not allowed, not known, wrong key,
  // malformed head. The body "[1," would give a parse error if it were read. The record is reset
  // for each round because asked_ is shared and the admitted call above has already set it.
  // Standard error is captured since the wrong key is reported there.
  for (HttpRequest* unread : {&refused, &unknown, &wrong_key, &bad_head}) {
    unread->body = "[1,";
    *asked_ = {};
    (void)send(*unread);
    EXPECT_FALSE(asked_->read) << unread->url;
  }
  (void)::testing::internal::GetCapturedStderr();
}

TEST_F(SchemeTransport, ABodyThatDoesNotComeIsRefusedWithItsReason) {
  struct Case {
    platform::BodyFailure failure;
    int status;
    const char* text;
  } cases[] = {
      {platform::BodyFailure::too_large, 413, "the request body is larger than 64 MiB"},
      {platform::BodyFailure::unreadable, 400, "the request body could not be read"},
  };
  for (const Case& c : cases) {
    // The command must be an admitted one, since other calls never ask for their body and would
    // not meet the failure.
    const auto response = send(post("plugin%3A__SHELL_CHANNEL__%7Cfetch"), false, c.failure);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, c.status);
    EXPECT_EQ(response->body, c.text);
    EXPECT_EQ(response->headers.get("Access-Control-Allow-Origin"), "*");
  }
}

TEST_F(SchemeTransport, RefusalsAndUnknownCommands) {
  const auto refused = send(post("plugin%3Aopener%7Copen_url"));
  // A refusal by the access rules is a command outcome, so it has status 200 and an error header,
  // and the text shows the command in decoded form.
  EXPECT_EQ(refused->status, 200);
  EXPECT_EQ(refused->headers.get("Shell-Response"), "error");
  EXPECT_EQ(refused->headers.get("Content-Type"), "application/json");
  EXPECT_EQ(refused->body, R"("Command plugin:opener|open_url not allowed by ACL")");

  EXPECT_EQ(send(post("greet"))->body, R"("Command greet not found")");
}

TEST_F(SchemeTransport, AWrongKeyIsFinishedWithANetworkError) {
  HttpRequest wrong = post("greet");
  wrong.headers.set("Shell-Invoke-Key", "not the key");
  ::testing::internal::CaptureStderr();
  // The page gets no reason for a wrong key, only a failed request; the host's standard error has
  // the report.
  EXPECT_FALSE(send(wrong));
  EXPECT_FALSE(::testing::internal::GetCapturedStderr().empty());
}

// A command that lets its call go without a reply.
class SilentPlugin final : public plugin_api::Plugin {
 public:
  std::string_view name() const override { return "silent"; }
  bool handles(std::string_view) const override { return true; }
  // The call is taken by value, so it is destroyed unanswered once this empty body returns.
  void invoke(plugin_api::InvokeCall) override {}
};

class SchemeTransportToASilentCommand : public SchemeTransport {
 protected:
  // The command has to be granted, or the access rules would answer with an error and the plugin
  // would never run.
  SchemeTransportToASilentCommand() : SchemeTransport(fakes::granting({"plugin:silent|drop"})) {
    EXPECT_TRUE(plugins_.add(std::make_unique<SilentPlugin>()).ok());
  }
};

TEST_F(SchemeTransportToASilentCommand, ACallNoOneAnswersIsFinishedWithANetworkError) {
  // Dropping the call must still finish the request, or the page would wait for it without end.
  // The check in send also fails if it is finished twice.
  EXPECT_FALSE(send(post("plugin%3Asilent%7Cdrop")));
}

class MessageTransport : public DispatchFixture {
 protected:
  // Builds a complete, valid message, with the accepted key unless a test passes another.
  // json::object() is spelled out because empty braces would give null and not an empty object.
  static std::string message(const std::string& cmd, const std::string& key = fakes::kKey) {
    return json{{"cmd", cmd},
                {"callback", 11},
                {"error", 12},
                {"payload", json::object()},
                {"options", {{"headers", json::object()}, {"customProtocolIpcBlocked", true}}},
                {"__SHELL_INVOKE_KEY__", key}}
        .dump();
  }
};

TEST_F(MessageTransport, RepliesThroughTheErrorCallback) {
  handle_script_message(dispatcher_, message("plugin:opener|open_url"), webview_);
  handle_script_message(dispatcher_, message("greet"), webview_);
  // Neither command ran, so both answers go to id 12, in the order the messages were handled.
  EXPECT_EQ(webview_->scripts(),
            (std::vector<std::string>{
                R"(window.__SHELL_INTERNALS__.runCallback(12, )"
                R"("Command plugin:opener|open_url not allowed by ACL"))",
                R"(window.__SHELL_INTERNALS__.runCallback(12, "Command greet not found"))"}));
}

TEST_F(MessageTransport, SuccessGoesToTheSuccessCallback) {
  // The body is queued first to get an id, which the fetch command then redeems. The id travels as
  // a string because header values in a message must be strings.
  const std::uint32_t id = queue_->push(plugin_api::ResponseBody::raw("\x01\x02"));
  json fetch = json::parse(message("plugin:__SHELL_CHANNEL__|fetch"));
  fetch["options"]["headers"]["Shell-Channel-Id"] = std::to_string(id);
  handle_script_message(dispatcher_, fetch.dump(), webview_);
  EXPECT_EQ(webview_->scripts(),
            std::vector<std::string>{"window.__SHELL_INTERNALS__.runCallback(11, [1,2])"});
}

TEST_F(MessageTransport, TheCallerIsTheCommittedDocument) {
  // A local page gains nothing under the compiled-in set, but is still judged as local.
  webview_->set_main_frame({"shell://localhost/", "https://capsule.example/", true});
  handle_script_message(dispatcher_, message("plugin:probe|run"), webview_);
  // Only the count is checked: the call got one answer, whatever its text.
  EXPECT_EQ(webview_->scripts().size(), 1u);

  // In this state and the next the message is dropped before its command is looked up, so the page
  // sees a console line and neither callback runs. The scripts pile up over the test, hence back()
  // for the newest one.
  webview_->set_main_frame({"https://capsule.example/", "https://capsule.example/", true});
  handle_script_message(dispatcher_, message("greet"), webview_);
  EXPECT_EQ(webview_->scripts().back(),
            R"(console.error("ipc message dropped: the page is being replaced"))");

  webview_->set_main_frame({"", "https://capsule.example/", false});
  handle_script_message(dispatcher_, message("greet"), webview_);
  EXPECT_EQ(webview_->scripts().back(),
            R"(console.error("ipc message dropped: the page's URL is not a valid URL"))");
}

TEST_F(MessageTransport, BadMessagesAreReportedInTheConsole) {
  handle_script_message(dispatcher_, "{not json", webview_);
  handle_script_message(dispatcher_, R"({"cmd":"greet"})", webview_);
  const auto scripts = webview_->scripts();
  ASSERT_EQ(scripts.size(), 2u);
  // The letter n could begin null, so the parser gives up only at the o, which is column 3.
  EXPECT_TRUE(scripts[0].starts_with(
      R"(console.error("[json.exception.parse_error.101] parse error at line 1, column 3)"))
      << scripts[0];
  // The command is present, so the next required field is the one reported. Without a callback id
  // there is nothing to call, which leaves the console as the place for the error.
  EXPECT_EQ(scripts[1], R"(console.error("missing field `callback`"))");
}

TEST_F(MessageTransport, MessagesNestedTooDeeplyAreReportedInTheConsole) {
  // The message object is the outermost level, so its payload may nest 127 deep.
  const auto with_payload_depth = [](int depth) {
    json deep = json::parse(message("greet"));
    deep["payload"] = "@";
    std::string text = deep.dump();
    // The brackets are spliced into the finished text in place of the placeholder. The three
    // characters replaced include its quotes, so the payload becomes an array and not a string.
    text.replace(text.find("\"@\""), 3, std::string(depth, '[') + std::string(depth, ']'));
    return text;
  };
  // With 127 arrays the message has 128 levels and reaches the dispatcher, which answers through
  // callback 12. One array more is refused while reading, so only the console hears of it.
  handle_script_message(dispatcher_, with_payload_depth(127), webview_);
  handle_script_message(dispatcher_, with_payload_depth(128), webview_);
  handle_script_message(dispatcher_, with_payload_depth(100'000), webview_);
  EXPECT_EQ(webview_->scripts(),
            (std::vector<std::string>{
                R"(window.__SHELL_INTERNALS__.runCallback(12, "Command greet not found"))",
                R"(console.error("JSON nests deeper than 128 levels"))",
                R"(console.error("JSON nests deeper than 128 levels"))"}));
}

TEST_F(MessageTransport, WrongKeysAndGoneWebviewsAreSilent) {
  ::testing::internal::CaptureStderr();
  handle_script_message(dispatcher_, message("greet", "wrong"), webview_);
  EXPECT_FALSE(::testing::internal::GetCapturedStderr().empty());
  // With no webview there is nowhere to send an answer, so the call must simply return. The final
  // check covers both messages: neither left a script behind.
  handle_script_message(dispatcher_, message("greet"), nullptr);
  EXPECT_TRUE(webview_->scripts().empty());
}

}  // namespace
}  // namespace capsule::host::bridge
