// Messages of the script-message transport: any text the page passes to window.ipc.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/bridge_harness.hpp"
#include "fuzz/fuzz_check.hpp"
#include "host/bridge/script_message.hpp"
#include "host/bridge/transports.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace capsule;
  const std::string_view message(reinterpret_cast<const char*>(data), size);
  auto caller = parse_url("http://127.0.0.1:47615/");
  CAPSULE_FUZZ_CHECK(caller.ok());
  auto parsed = bridge::parse_script_message(message, *caller);
  if (parsed) CAPSULE_FUZZ_CHECK(parsed->url == *caller);

  fuzzing::BridgeHarness harness;
  bridge::handle_script_message(harness.dispatcher(), message, harness.webview());
  return 0;
}
