// Requests of the ipc scheme, as anything in the page can send them: method, URL, headers
// and body go through parsing, the dispatcher and the commands it admits.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/bridge_harness.hpp"
#include "fuzz/fuzz_check.hpp"
#include "fuzz/http_input.hpp"
#include "host/bridge/transports.hpp"

namespace {

// Checks each answer and counts how the request was finished.
class CheckedRequest final : public capsule::platform::SchemeRequest {
 public:
  CheckedRequest(int& answers, int& failures) : answers_(answers), failures_(failures) {}

  void finish(capsule::HttpResponse response) override {
    ++answers_;
    CAPSULE_FUZZ_CHECK(response.status == 200 || response.status == 405 ||
                       response.status == 500);
    CAPSULE_FUZZ_CHECK(response.headers.get("Access-Control-Allow-Origin") == "*");
  }
  void fail() override { ++failures_; }

 private:
  int& answers_;
  int& failures_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace capsule;
  fuzzing::BridgeHarness harness;
  int answers = 0;
  int failures = 0;
  bridge::handle_scheme_request(
      harness.dispatcher(), fuzzing::request_from_bytes(data, size), harness.webview(),
      platform::SchemeResponder(std::make_unique<CheckedRequest>(answers, failures)));
  // Commands run inline: every request has been finished exactly once, a call with a wrong
  // key with a network error.
  CAPSULE_FUZZ_CHECK(answers + failures == 1);
  return 0;
}
