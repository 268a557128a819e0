// Messages of the script-message transport: any text the page passes to window.ipc. Reading the
// payload later gives the same call or the same error as reading the whole message at once.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/bridge_harness.hpp"
#include "fuzz/fuzz_check.hpp"
#include "host/bridge/page_json.hpp"
#include "host/bridge/script_message.hpp"
#include "host/bridge/transports.hpp"

// Puts one message through both readers and compares them, then hands it to a fresh dispatcher
// whether or not they accepted it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace capsule;
  const std::string_view message(reinterpret_cast<const char*>(data), size);
  // The same address as the main frame of PageWebview.
  auto caller = parse_url("http://127.0.0.1:47615/");
  CAPSULE_FUZZ_CHECK(caller.ok());
  auto parsed = bridge::parse_script_message(std::string(message), *caller);
  // The call's URL has to be the caller's, whatever the message says.
  if (parsed) CAPSULE_FUZZ_CHECK(parsed->url == *caller);
  const auto read = bridge::read_script_message(message, *caller);
  CAPSULE_FUZZ_CHECK(parsed.ok() == read.ok());
  if (!read) {
    // Both readers refused, so their wording has to agree as well.
    CAPSULE_FUZZ_CHECK(parsed.error().message == read.error().message);
  } else {
    CAPSULE_FUZZ_CHECK(parsed->cmd == read->cmd && parsed->callback == read->callback &&
                       parsed->error == read->error && parsed->invoke_key == read->invoke_key &&
                       parsed->headers.entries() == read->headers.entries());
    // The body holds either JSON still to be read or a value already read. Both become one Result,
    // so that a single check covers them.
    const auto* unread = std::get_if<bridge::UnreadJson>(&parsed->body);
    const auto payload = unread ? bridge::read_call_json(*unread)
                                : capsule::Result<nlohmann::json>(std::get<nlohmann::json>(parsed->body));
    // A payload that fails to read here should have made the first reader refuse the message.
    CAPSULE_FUZZ_CHECK(payload.ok() && payload->dump() == std::get<nlohmann::json>(read->body).dump());
  }

  fuzzing::BridgeHarness harness;
  bridge::handle_script_message(harness.dispatcher(), std::string(message), harness.webview());
  return 0;
}
