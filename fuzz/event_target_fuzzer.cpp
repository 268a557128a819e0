// Event targets and event names as a page passes them to listen, emit and emit_to.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.hpp"
#include "host/bridge/event_name.hpp"
#include "host/bridge/event_target.hpp"
#include "host/bridge/events.hpp"
#include "host/bridge/page_json.hpp"

namespace {

using capsule::host::bridge::EventTarget;

// One listener from each factory, with "main" as the label wherever one is needed, so a fuzzed
// target naming "main" meets listeners of the same label.
const std::array<EventTarget, 6> kListeners{
    EventTarget::any(),           EventTarget::app(),
    EventTarget::any_label("main"), EventTarget::window("main"),
    EventTarget::webview("main"), EventTarget::webview_window("main")};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace capsule::host::bridge;
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Scripts are built only for names that pass the validity test; the results are dropped, since
  // the aim is just to run the builders.
  if (is_valid_event_name(text)) {
    (void)listen_script(text, 1, "{\"kind\":\"Any\"}", 2);
    (void)delivery_script(text, "null", {1, 2});
  }

  // The same bytes now serve as JSON, whether or not they were a valid event name.
  const auto value = parse_page_json(text);
  if (!value) return 0;
  auto target = parse_event_target(value->value());
  if (!target) return 0;
  // Targets of kind any or app name nobody in particular, so a label left on one fails the check.
  const bool labelled =
      target->kind != EventTarget::Kind::any && target->kind != EventTarget::Kind::app;
  CAPSULE_FUZZ_CHECK(labelled || target->label.empty());
  // window_event_reaches runs for all six listeners with its answer ignored, while target_matches
  // is called for the any listener alone, where it must be true.
  for (const EventTarget& listener : kListeners) {
    // Whatever the page names, a listener for everything hears it.
    if (listener.kind == EventTarget::Kind::any) {
      CAPSULE_FUZZ_CHECK(target_matches(*target, listener));
    }
    (void)window_event_reaches(target->label, listener);
  }
  return 0;
}
