// Requests of the ipc scheme, as anything in the page can send them: method, URL, headers
// and body go through parsing, the dispatcher and the commands it admits.
#include <cstddef>
#include <cstdint>

#include "fuzz/bridge_harness.hpp"
#include "fuzz/fuzz_check.hpp"
#include "fuzz/http_input.hpp"
#include "host/bridge/transports.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace capsule;
  fuzzing::BridgeHarness harness;
  int replies = 0;
  bridge::handle_scheme_request(
      harness.dispatcher(), fuzzing::request_from_bytes(data, size), harness.webview(),
      [&replies](HttpResponse response) {
        ++replies;
        CAPSULE_FUZZ_CHECK(response.status == 200 || response.status == 405 ||
                           response.status == 500);
        CAPSULE_FUZZ_CHECK(response.headers.get("Access-Control-Allow-Origin") == "*");
      });
  // Every request is answered once, except a call with a wrong key, which is not answered.
  CAPSULE_FUZZ_CHECK(replies <= 1);
  return 0;
}
