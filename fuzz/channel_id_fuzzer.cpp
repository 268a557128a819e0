// Channel arguments as a page passes them: the text itself, or any JSON value.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz/bridge_harness.hpp"
#include "fuzz/fuzz_check.hpp"
#include "host/bridge/channel.hpp"

namespace {

// A value is either refused with a message or gives a channel that can send. Only a string with
// the channel prefix may be accepted, so the number 5 has to be refused.
void try_channel(const nlohmann::json& value) {
  using namespace capsule;
  auto webview = std::make_shared<fuzzing::PageWebview>();
  auto queue = std::make_shared<bridge::ChannelDataQueue>();
  auto channel = bridge::Channel::from_argument(value, webview, queue);
  if (!channel) {
    CAPSULE_FUZZ_CHECK(!channel.error().message.empty());
    return;
  }
  CAPSULE_FUZZ_CHECK(value.is_string());
  CAPSULE_FUZZ_CHECK(value.get<std::string>().starts_with(bridge::kChannelPrefix));
  CAPSULE_FUZZ_CHECK(channel->send(bridge::ResponseBody::json_text("1")).ok());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // The input 5 is tried first as the string "5", then as the number 5. With exceptions turned
  // off, broken JSON comes back discarded and skips the second try.
  try_channel(nlohmann::json(text));
  const auto parsed = nlohmann::json::parse(text, nullptr, false);
  if (!parsed.is_discarded()) try_channel(parsed);
  return 0;
}
