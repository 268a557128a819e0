// JSON text as a page sends it: the depth limit refuses exactly the JSON that nests deeper
// than it, and lets no text through that the reader refuses, whose error text it gives; the
// value is the reader's own, read in place or through a copy; and every view of the document
// writes the text that the reader's writer writes for its value.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz/fuzz_check.hpp"
#include "host/bridge/page_json.hpp"
#include "plugin_api/json_text.hpp"
#include "plugin_api/json_view.hpp"

namespace {

// The reader's own view of the nesting, from its events; it reads without recursing.
class DepthOfEvents final : public nlohmann::json_sax<nlohmann::json> {
 public:
  int deepest = 0;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return open(); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  bool open() {
    deepest = std::max(deepest, ++depth_);
    return true;
  }
  bool close() {
    --depth_;
    return true;
  }

  int depth_ = 0;
};

void expect_every_view_agrees(capsule::plugin_api::JsonView view) {
  CAPSULE_FUZZ_CHECK(view.to_json() == capsule::plugin_api::write_json(view.to_value()));
  for (const capsule::plugin_api::JsonView element : view.elements())
    expect_every_view_agrees(element);
  for (const capsule::plugin_api::JsonMember member : view.members()) {
    expect_every_view_agrees(member.value);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  DepthOfEvents events;
  const bool valid = nlohmann::json::sax_parse(text, &events);
  const auto parsed = capsule::host::bridge::parse_page_json(text);
  if (!valid) {
    CAPSULE_FUZZ_CHECK(!parsed.ok());
  } else {
    CAPSULE_FUZZ_CHECK(parsed.ok() == (events.deepest <= capsule::host::bridge::kMaxPageJsonDepth));
  }
  if (parsed.ok()) {
    const nlohmann::json read = nlohmann::json::parse(text);
    CAPSULE_FUZZ_CHECK(parsed->value().to_value() == read);
    CAPSULE_FUZZ_CHECK(parsed->value().to_json() == read.dump());
    expect_every_view_agrees(parsed->value());
  } else if (valid) {
    CAPSULE_FUZZ_CHECK(parsed.error().message ==
                       "JSON nests deeper than " +
                           std::to_string(capsule::host::bridge::kMaxPageJsonDepth) + " levels");
  }
  // In place: the same outcome as through a copy.
  std::string spacious = text;
  spacious.reserve(text.size() + capsule::host::bridge::kPageJsonSpare);
  const auto in_place = capsule::host::bridge::parse_page_json(spacious);
  CAPSULE_FUZZ_CHECK(in_place.ok() == parsed.ok());
  CAPSULE_FUZZ_CHECK(in_place.ok() ? in_place->value().to_json() == parsed->value().to_json()
                                   : in_place.error().message == parsed.error().message);
  return 0;
}
