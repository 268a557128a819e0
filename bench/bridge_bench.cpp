// The hot path of the page's calls: a scheme request's head, or a script message, parsed and
// dispatched to the refusal that the compiled-in permission set gives.
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "config/permissions/compiled_permission_set.hpp"
#include "config/permissions/permission_gate.hpp"
#include "host/bridge/builtin_plugins.hpp"
#include "host/bridge/dispatcher.hpp"
#include "host/bridge/reply.hpp"
#include "host/bridge/transports.hpp"

namespace {

using namespace capsule;
using namespace capsule::host::bridge;
using namespace capsule::plugin_api;

// Goes both to the dispatcher and into the request's key header, so the two cannot drift apart.
constexpr const char* kKey = "Key.Of-Twenty:Chars!";

// Answers with constants, so the webview adds little work of its own to the measurement.
class BenchWebview final : public WebviewHandle {
 public:
  std::string label() const override { return "main"; }
  std::string window_label() const override { return "main"; }
  MainFrame main_frame() const override {
    return {"https://capsule.keplow.com/", "https://capsule.keplow.com/", false};
  }
  std::vector<std::string> custom_schemes() const override { return {"shell", "ipc"}; }
  Result<void> evaluate_script(std::string) override { return {}; }
};

// Counts the bytes of the answers it is finished with.
class CountingRequest final : public platform::SchemeRequest {
 public:
  explicit CountingRequest(std::size_t& answered) : answered_(answered) {}
  void finish(HttpResponse response) override { answered_ += response.body.size(); }
  void fail() override {}

 private:
  // Refers to the benchmark's own total, which must outlive each request.
  std::size_t& answered_;
};

// The body of a refused call, which must never be read.
class UnreadBody final : public platform::RequestBody {
 public:
  void read(std::size_t, std::size_t, std::function<void(platform::BodyOutcome)>) override {
    std::abort();
  }
};

// Finds no webview for any label, so a lookup through it yields null.
class NoWebviews final : public WebviewDirectory {
 public:
  std::shared_ptr<WebviewHandle> find(const std::string&) const override { return nullptr; }
};

// Builds the call once, outside the timed loop.
HttpRequest refused_call() {
  HttpRequest request;
  request.method = "POST";
  // `%3A` and `%7C` are `:` and `|`, so the path decodes to `plugin:opener|open_url`.
  request.url = "ipc://localhost/plugin%3Aopener%7Copen_url";
  request.headers.add("Content-Type", "application/json");
  request.headers.add("Shell-Invoke-Key", kKey);
  // The same origin as the address `BenchWebview` gives for its main frame.
  request.headers.add("Origin", "https://capsule.keplow.com");
  request.headers.add("Shell-Callback", "3141592653");
  request.headers.add("Shell-Error", "2718281828");
  request.headers.add("Accept", "*/*");
  request.headers.add("User-Agent", "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15");
  request.body = R"({"url":"https://example.com/some/page?query=1"})";
  return request;
}

// The program's dispatcher under the compiled-in permission set, commands run inline.
class CompiledBridge {
 public:
  CompiledBridge() {
    (void)plugins_.add(std::make_unique<NamedPlugin>("opener"));
    (void)plugins_.add(std::make_unique<EventPlugin>(events_));
  }
  const Dispatcher& dispatcher() const { return dispatcher_; }

 private:
  const config::permissions::PermissionGate gate_{config::permissions::compiled_permission_set()};
  NoWebviews directory_;
  Events events_{directory_};
  PluginRegistry plugins_;
  const Dispatcher dispatcher_{kKey, gate_, plugins_, *parse_url("shell://localhost"),
                               [](std::function<void()> task) { task(); }};
};

void BM_ParseAndDispatchRefusedCall(benchmark::State& state) {
  const CompiledBridge bridge;
  const auto webview = std::make_shared<BenchWebview>();
  const HttpRequest call = refused_call();
  std::size_t answered = 0;
  for (auto _ : state) {
    handle_scheme_request(bridge.dispatcher(), call, std::make_unique<UnreadBody>(), webview,
                          platform::SchemeResponder(std::make_unique<CountingRequest>(answered)));
  }
  benchmark::DoNotOptimize(answered);
}
BENCHMARK(BM_ParseAndDispatchRefusedCall);

// The same call over the message transport: the whole message parsed into the call's document,
// its fields read, the refusal's script made.
void BM_ParseAndDispatchRefusedMessage(benchmark::State& state) {
  const CompiledBridge bridge;
  const auto webview = std::make_shared<BenchWebview>();
  const std::string message =
      R"({"cmd":"plugin:opener|open_url","callback":3141592653,"error":2718281828,)"
      R"("options":{"headers":{},"customProtocolIpcBlocked":true},)"
      R"("payload":{"url":"https://example.com/some/page?query=1"},"__SHELL_INVOKE_KEY__":")" +
      std::string(kKey) + R"("})";
  for (auto _ : state) handle_script_message(bridge.dispatcher(), message, webview);
}
BENCHMARK(BM_ParseAndDispatchRefusedMessage);

}  // namespace
