// Built and run on macOS only; on Linux the compile check (tests/mac_compile) reads it against
// declarations of Apple's API.
//
// The whole AppKit backend with the engine, once: a page the test serves on the shell scheme
// under a policy that forbids eval, a string with a lone surrogate sent as a script message, a
// POST with a body to the ipc scheme answered with a header, values evaluated in the page, a
// failed load shown in place and retried, and the window closed, after which the process ends
// with status 0.
#import <AppKit/AppKit.h>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/application.hpp"
#include "platform/main_thread.hpp"
#include "platform/timer.hpp"
#include "platform/web_view.hpp"
#include "platform/window.hpp"

// The build's deployment target reaches the compiler.
static_assert(__MAC_OS_X_VERSION_MIN_REQUIRED == 120000);

namespace capsule {
namespace {

constexpr const char* kBundleIdentifier = "com.keplow.capsule.smoke";
constexpr std::size_t kBodyLimit = 1024;
constexpr std::chrono::seconds kPatience{60};

constexpr const char* kPage = R"(<!doctype html>
<meta charset="utf-8">
<title>smoke</title>
<script>
window.webkit.messageHandlers.ipc.postMessage('lone:\uD800');
fetch('ipc://localhost/echo', {method: 'POST', body: 'ping'})
  .then(r => r.text().then(t => window.webkit.messageHandlers.ipc.postMessage(
      r.headers.get('X-Echo') + ':' + t)));
</script>)";

constexpr const char* kInPlacePage = R"(<!doctype html>
<meta charset="utf-8">
<script>window.webkit.messageHandlers.ipc.postMessage('in place');</script>)";

HttpResponse response(std::string type, std::string body) {
  HttpResponse r;
  r.status = 200;
  r.headers.set("Content-Type", type);
  r.headers.set("Access-Control-Allow-Origin", "*");
  r.headers.set("Access-Control-Expose-Headers", "X-Echo");
  r.body = std::move(body);
  return r;
}

// A loopback port that refuses every connection: bound, so no one else takes it, and never
// listening.
class RefusingPort {
 public:
  RefusingPort() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    sockaddr* generic = reinterpret_cast<sockaddr*>(&address);
    if (socket_ >= 0 && ::bind(socket_, generic, length) == 0 &&
        ::getsockname(socket_, generic, &length) == 0)
      port_ = ntohs(address.sin_port);
  }
  ~RefusingPort() {
    if (socket_ >= 0) ::close(socket_);
  }
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;

  // Empty when no port could be bound.
  std::string url() const {
    return port_ ? "http://127.0.0.1:" + std::to_string(port_) + "/" : std::string();
  }

 private:
  int socket_;
  int port_ = 0;
};

// What the page and the engine report, in their order.
struct Seen {
  std::string posted_body;
  std::vector<std::string> messages;
  std::vector<std::string> values;
  int loads_started = 0;
  int loads_failed = 0;
  bool destroyed = false;
};

class Smoke {
 public:
  explicit Smoke(platform::Application& app) : app_(app) {}

  // Each step's failure ends the run at once, so that it shows as itself, not as a timeout.
  void start() {
    patience_.start(kPatience, [this] {
      ADD_FAILURE() << "the page did not finish within " << kPatience.count() << " s";
      app_.quit();
    });
    open();
    if (::testing::Test::HasFatalFailure()) app_.quit();
  }

  void end() {
    patience_.cancel();
    view_.reset();
    window_.reset();
  }

  const Seen& seen() const { return seen_; }

 private:
  void open() {
    platform::WindowOptions window_options;
    window_options.title = "smoke";
    window_options.content_size = {480, 320};
    window_options.events.destroyed = [this] {
      seen_.destroyed = true;
      app_.quit();
    };
    auto created = platform::Window::create(app_, std::move(window_options));
    ASSERT_TRUE(created) << created.error().message;
    window_ = std::move(*created);

    platform::WebViewOptions elsewhere = view_options();
    elsewhere.data_store_name = "com.keplow.capsule.elsewhere";
    EXPECT_FALSE(platform::WebView::create(*window_, std::move(elsewhere)))
        << "macOS has no store of that name";

    auto web_view = platform::WebView::create(*window_, view_options());
    ASSERT_TRUE(web_view) << web_view.error().message;
    view_ = std::move(*web_view);
    window_->show_and_focus();
  }

  platform::WebViewOptions view_options() {
    platform::WebViewOptions options;
    options.url = "shell://localhost/";
    options.data_store_name = kBundleIdentifier;
    options.schemes.push_back({"shell", [](HttpRequest, std::unique_ptr<platform::RequestBody>,
                                           platform::SchemeResponder responder) {
                                 HttpResponse page = response("text/html", kPage);
                                 page.headers.set("Content-Security-Policy",
                                                  "script-src 'unsafe-inline'");
                                 responder.respond(page);
                               }});
    options.schemes.push_back(
        {"ipc", [this](HttpRequest request, std::unique_ptr<platform::RequestBody> body,
                       platform::SchemeResponder responder) {
           body->read(kBodyLimit, 0,
                      [this, method = request.method, responder](platform::BodyOutcome read) {
                        if (read.failure)
                          return responder.respond(response("text/plain", "refused"));
                        seen_.posted_body = read.body;
                        HttpResponse answer = response("text/plain", "pong:" + read.body);
                        answer.headers.set("X-Echo", method);
                        // Answered from a worker thread, as the host's commands answer.
                        std::thread([responder, answer] { responder.respond(answer); }).detach();
                      });
         }});
    options.message_handlers.push_back({"ipc", [this](std::string text) { on_message(text); }});
    options.main_frame_started = [this] { ++seen_.loads_started; };
    options.main_frame_failed = [this](platform::LoadFailure, const std::string&) {
      ++seen_.loads_failed;
      return std::optional<std::string>(kInPlacePage);
    };
    return options;
  }

  void on_message(const std::string& text) {
    seen_.messages.push_back(text);
    if (text.starts_with("POST:")) return evaluate();
    if (text != "in place") return;
    // The retry of the failed load is a load of its own, started and failed again.
    if (seen_.loads_failed == 1) return view_->reload();
    window_->close();
  }

  // Evaluated under a policy without 'unsafe-eval'.
  void evaluate() {
    view_->evaluate_script_for_value("1 + 1", [this](Result<std::string> sum) {
      seen_.values.push_back(sum ? *sum : sum.error().message);
      view_->evaluate_script_for_value(
          "({list: [1.5, true, null, 'x']})", [this](Result<std::string> object) {
            seen_.values.push_back(object ? *object : object.error().message);
            seen_.loads_started = 0;
            const std::string refused = refusing_.url();
            if (refused.empty()) {
              ADD_FAILURE() << "no loopback port to refuse a load";
              return app_.quit();
            }
            view_->load_url(refused);
          });
    });
  }

  platform::Application& app_;
  RefusingPort refusing_;
  platform::Timer patience_;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<platform::WebView> view_;
  Seen seen_;
};

TEST(MacSmoke, APageEvaluatesPostsToIpcMessagesRetriesAndCloses) {
  NSString* minimum = [[NSBundle mainBundle] objectForInfoDictionaryKey:@"LSMinimumSystemVersion"];
  EXPECT_STREQ(minimum ? [minimum UTF8String] : "", "12.0");
  auto app = platform::Application::create({"Capsule Smoke Test", kBundleIdentifier});
  ASSERT_TRUE(app) << app.error().message;
  Smoke smoke(**app);
  (*app)->run([&] { smoke.start(); });
  smoke.end();

  const Seen& seen = smoke.seen();
  EXPECT_EQ(seen.posted_body, "ping");
  EXPECT_EQ(seen.messages, (std::vector<std::string>{"lone:\xEF\xBF\xBD", "POST:pong:ping",
                                                     "in place", "in place"}));
  EXPECT_EQ(seen.values, (std::vector<std::string>{"2", R"({"list":[1.5,true,null,"x"]})"}));
  EXPECT_EQ(seen.loads_started, 2);
  EXPECT_EQ(seen.loads_failed, 2);
  EXPECT_TRUE(seen.destroyed);
}

}  // namespace
}  // namespace capsule

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
