// Requests of the ipc scheme, as anything in the page can send them: method, URL, headers
// and body go through parsing, the dispatcher and the commands it admits. Only an admitted
// call's body is read.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "fuzz/bridge_harness.hpp"
#include "fuzz/fuzz_check.hpp"
#include "fuzz/http_input.hpp"
#include "host/bridge/dispatcher.hpp"
#include "host/bridge/scheme_call.hpp"
#include "host/bridge/transports.hpp"

namespace {

// Checks each answer and counts how the request was finished.
class CheckedRequest final : public capsule::platform::SchemeRequest {
 public:
  CheckedRequest(int& answers, int& failures) : answers_(answers), failures_(failures) {}

  void finish(capsule::HttpResponse response) override {
    ++answers_;
    CAPSULE_FUZZ_CHECK(response.status == 200 || response.status == 405 || response.status == 500);
    CAPSULE_FUZZ_CHECK(response.headers.get("Access-Control-Allow-Origin") == "*");
  }
  void fail() override { ++failures_; }

 private:
  int& answers_;
  int& failures_;
};

// The request's body as the engine holds it, read at once when asked for.
class HeldBody final : public capsule::platform::RequestBody {
 public:
  HeldBody(std::string bytes, bool& read) : bytes_(std::move(bytes)), read_(read) {}

  void read(std::size_t limit, std::size_t room_after,
            std::function<void(capsule::platform::BodyOutcome)> done) override {
    read_ = true;
    if (bytes_.size() > limit) return done({{}, capsule::platform::BodyFailure::too_large});
    bytes_.reserve(bytes_.size() + room_after);
    done({std::move(bytes_), std::nullopt});
  }

 private:
  std::string bytes_;
  bool& read_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace capsule;
  fuzzing::BridgeHarness harness;
  int answers = 0;
  int failures = 0;
  bool read = false;
  HttpRequest request = fuzzing::request_from_bytes(data, size);
  const std::string command = host::bridge::command_from_url(request.url);
  const host::bridge::CommandName name = host::bridge::split_command_name(command);
  const bool admissible = name.is_plugin &&
                          (name.plugin == "event" || name.plugin == "__SHELL_CHANNEL__") &&
                          request.headers.get("Shell-Invoke-Key") == fuzzing::kInvokeKey;
  auto body = std::make_unique<HeldBody>(std::move(request.body), read);
  host::bridge::handle_scheme_request(
      harness.dispatcher(), std::move(request), std::move(body), harness.webview(),
      platform::SchemeResponder(std::make_unique<CheckedRequest>(answers, failures)));
  // Commands run inline: every request has been finished exactly once, a call with a wrong
  // key with a network error. A body is read only for a call the dispatcher may admit: one
  // with the key, for the channel fetch or a granted event command.
  CAPSULE_FUZZ_CHECK(answers + failures == 1);
  CAPSULE_FUZZ_CHECK(!read || admissible);
  return 0;
}
