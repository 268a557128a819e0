// Messages of the script-message transport: any text the page passes to window.ipc. A message is
// taken exactly when the reader's value of it is a message map with the fields the page's
// bridge writes, of their types, and the call is the one that value names.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz/bridge_harness.hpp"
#include "fuzz/fuzz_check.hpp"
#include "host/bridge/page_json.hpp"
#include "host/bridge/script_message.hpp"
#include "host/bridge/transports.hpp"

namespace {

using nlohmann::json;

bool is_u32(const json& value) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= UINT32_MAX;
  return value.is_number_integer() && value.get<std::int64_t>() >= 0 &&
         value.get<std::int64_t>() <= UINT32_MAX;
}

bool absent_or_null(const json& object, const char* field) {
  return !object.contains(field) || object[field].is_null();
}

// The reader's value as a message: its fields there, and of their types.
bool is_message(const json& message) {
  if (!message.is_object()) return false;
  for (const char* field : {"cmd", "callback", "error", "payload", "__SHELL_INVOKE_KEY__"}) {
    if (!message.contains(field)) return false;
  }
  if (!message["cmd"].is_string() || !message["__SHELL_INVOKE_KEY__"].is_string() ||
      !is_u32(message["callback"]) || !is_u32(message["error"])) {
    return false;
  }
  if (absent_or_null(message, "options")) return true;
  const json& options = message["options"];
  if (!options.is_object()) return false;
  if (!absent_or_null(options, "headers")) {
    if (!options["headers"].is_object()) return false;
    for (const auto& [name, value] : options["headers"].items()) {
      if (!value.is_string()) return false;
    }
  }
  return absent_or_null(options, "customProtocolIpcBlocked") ||
         options["customProtocolIpcBlocked"].is_boolean();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace capsule;
  const std::string message(reinterpret_cast<const char*>(data), size);
  auto caller = parse_url("http://127.0.0.1:47615/");
  CAPSULE_FUZZ_CHECK(caller.ok());
  const auto parsed = host::bridge::parse_script_message(message, *caller);
  const auto document = host::bridge::parse_page_json(message);
  const json read = document ? document->value().to_value() : json();
  CAPSULE_FUZZ_CHECK(parsed.ok() == (document && is_message(read)));
  if (parsed) {
    CAPSULE_FUZZ_CHECK(parsed->url == *caller);
    CAPSULE_FUZZ_CHECK(parsed->cmd == read["cmd"] && parsed->callback == read["callback"] &&
                       parsed->error == read["error"] &&
                       parsed->invoke_key == read["__SHELL_INVOKE_KEY__"]);
    const auto& payload = std::get<plugin_api::JsonDocument>(parsed->body).value();
    CAPSULE_FUZZ_CHECK(payload.to_json() == read["payload"].dump());
  } else {
    CAPSULE_FUZZ_CHECK(!parsed.error().message.empty());
  }

  fuzzing::BridgeHarness harness;
  host::bridge::handle_script_message(harness.dispatcher(), message, harness.webview());
  return 0;
}
