#include "host/bridge/page_json.hpp"

#include <string>

namespace capsule::bridge {

namespace {

struct TooDeep {};

}  // namespace

Result<nlohmann::json> parse_page_json(std::string_view text) {
  using nlohmann::json;
  // The callback sees the depth of a container as it opens (0 for the outermost); throwing
  // stops the reader there, where returning false would only drop the value and read on.
  const json::parser_callback_t limit_depth = [](int depth, json::parse_event_t event, json&) {
    const bool opens =
        event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
    if (opens && depth >= kMaxPageJsonDepth) throw TooDeep{};
    return true;
  };
  try {
    return json::parse(text, limit_depth);
  } catch (const TooDeep&) {
    return make_error("JSON nests deeper than " + std::to_string(kMaxPageJsonDepth) + " levels");
  } catch (const json::exception& e) {
    // Not only parse_error: a number beyond the range of a double throws out_of_range.
    return make_error(e.what());
  }
}

}  // namespace capsule::bridge
