// Channel arguments as a page passes them: the text itself as a string, or any JSON value.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/bridge_harness.hpp"
#include "fuzz/fuzz_check.hpp"
#include "host/bridge/channel.hpp"
#include "host/bridge/page_json.hpp"
#include "plugin_api/json_value.hpp"

namespace {

// Text that is not acceptable JSON ends the attempt quietly. Otherwise a refusal must carry a
// message, and an accepted channel must be able to send.
void try_channel(const std::string& text) {
  using namespace capsule;
  const auto value = host::bridge::parse_page_json(text);
  if (!value) return;
  auto webview = std::make_shared<fuzzing::PageWebview>();
  auto queue = std::make_shared<host::bridge::ChannelDataQueue>();
  auto channel = host::bridge::Channel::from_argument(value->value(), webview, queue);
  if (!channel) {
    CAPSULE_FUZZ_CHECK(!channel.error().message.empty());
    return;
  }
  // Only a string with the channel prefix may become a channel; if a number or an object were
  // accepted, this check would abort.
  const auto string = value->value().string();
  CAPSULE_FUZZ_CHECK(string && string->starts_with(host::bridge::kChannelPrefix));
  CAPSULE_FUZZ_CHECK(channel->send(plugin_api::ResponseBody::json_text("1")).ok());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Quoting makes any input a JSON string, so the fuzzer need not find the quotes itself: input 12
  // is tried first as the string "12", then as the number 12.
  try_channel(capsule::plugin_api::json_value::quote(text));
  try_channel(text);
  return 0;
}
