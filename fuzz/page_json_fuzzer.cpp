// JSON text as a page sends it: the depth limit refuses exactly the JSON that nests deeper
// than it, and lets no text through that the reader refuses; the check without reading agrees
// with reading, error text included; the value read is the reader's own, and the writer
// writes it as the reader's writer does.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "fuzz/fuzz_check.hpp"
#include "host/bridge/page_json.hpp"
#include "plugin_api/json_text.hpp"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  DepthOfEvents events;
  const bool valid = nlohmann::json::sax_parse(text, &events);
  const auto parsed = capsule::bridge::parse_page_json(text);
  if (!valid) {
    CAPSULE_FUZZ_CHECK(!parsed.ok());
  } else {
    CAPSULE_FUZZ_CHECK(parsed.ok() == (events.deepest <= capsule::bridge::kMaxPageJsonDepth));
  }
  if (parsed.ok()) {
    const std::string dumped = parsed->dump();
    CAPSULE_FUZZ_CHECK(dumped == nlohmann::json::parse(text).dump());
    CAPSULE_FUZZ_CHECK(capsule::bridge::write_json(*parsed) == dumped);
  }
  const auto checked = capsule::bridge::check_page_json(std::string(text));
  CAPSULE_FUZZ_CHECK(checked.ok() == parsed.ok());
  CAPSULE_FUZZ_CHECK(checked.ok() || checked.error().message == parsed.error().message);
  return 0;
}
