// Built and run on macOS only. Written against Apple's AppKit and WebKit documentation; not yet
// run: no Mac is available where this backend is developed.
//
// The whole AppKit backend with the engine, once: a page the test serves on the shell scheme,
// a value evaluated in it, a POST with a body to the ipc scheme answered with a header, a
// script message back, and the window closed, after which the process ends with status 0.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/application.hpp"
#include "platform/main_thread.hpp"
#include "platform/web_view.hpp"
#include "platform/window.hpp"

namespace capsule {
namespace {

constexpr const char* kPage = R"(<!doctype html>
<meta charset="utf-8">
<title>smoke</title>
<script>
fetch('ipc://localhost/echo', {method: 'POST', body: 'ping'})
  .then(r => r.text().then(t => window.webkit.messageHandlers.ipc.postMessage(
      r.headers.get('X-Echo') + ':' + t)));
</script>)";

HttpResponse response(int status, std::string type, std::string body) {
  HttpResponse r;
  r.status = status;
  r.headers.set("Content-Type", type);
  r.headers.set("Access-Control-Allow-Origin", "*");
  r.headers.set("Access-Control-Expose-Headers", "X-Echo");
  r.body = std::move(body);
  return r;
}

TEST(MacSmoke, APageEvaluatesPostsToIpcMessagesAndCloses) {
  auto app = platform::Application::create({"Capsule Smoke Test", "com.keplow.capsule.smoke"});
  ASSERT_TRUE(app) << app.error().message;
  std::unique_ptr<platform::Window> window;
  std::unique_ptr<platform::WebView> view;
  std::optional<std::string> message;
  std::optional<std::string> value;
  std::string posted_body;
  bool destroyed = false;

  (*app)->run([&] {
    platform::WindowOptions window_options;
    window_options.title = "smoke";
    window_options.content_size = {480, 320};
    window_options.events.destroyed = [&] {
      destroyed = true;
      (*app)->quit();
    };
    auto created = platform::Window::create(**app, std::move(window_options));
    ASSERT_TRUE(created);
    window = std::move(*created);

    platform::WebViewOptions options;
    options.url = "shell://localhost/";
    options.data_store_name = "com.keplow.capsule.smoke";
    options.schemes.push_back({"shell", [](HttpRequest, platform::SchemeResponder responder) {
                                 responder.respond(response(200, "text/html", kPage));
                               }});
    options.schemes.push_back(
        {"ipc", [&](HttpRequest request, platform::SchemeResponder responder) {
           posted_body = request.body;
           HttpResponse answer = response(200, "text/plain", "pong:" + request.body);
           answer.headers.set("X-Echo", request.method);
           // Answered from a worker thread, as the host's commands answer.
           std::thread([responder, answer] { responder.respond(answer); }).detach();
         }});
    options.message_handlers.push_back({"ipc", [&](std::string text) {
                                          message = text;
                                          view->evaluate_script_for_value(
                                              "1 + 1", [&](Result<std::string> result) {
                                                value = result ? *result : result.error().message;
                                                window->close();
                                              });
                                        }});
    auto web_view = platform::WebView::create(*window, std::move(options));
    ASSERT_TRUE(web_view);
    view = std::move(*web_view);
    window->show_and_focus();
  });

  EXPECT_EQ(posted_body, "ping");
  EXPECT_EQ(message, "POST:pong:ping");
  EXPECT_EQ(value, "2");
  EXPECT_TRUE(destroyed);
  view.reset();
  window.reset();
}

}  // namespace
}  // namespace capsule

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
