#include "host/bridge/page_json.hpp"

#include <memory>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "host/bridge/sized_json_parser.hpp"
#include "plugin_api/json_text.hpp"

namespace capsule::host::bridge {

static_assert(kPageJsonSpare >= simdjson::SIMDJSON_PADDING);

namespace {

// Whether arrays and objects nest deeper than `limit` in `text`; brackets in strings do not
// count. Up to the first fault in text that is no JSON the count is the reader's, and the
// reader stops there, so nothing it builds is deeper than the count says. The reader takes a
// NUL byte for the end of the text (or, in a string, for a fault).
bool nests_deeper_than(std::string_view text, int limit) {
  int depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\0') return false;
    if (in_string) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

// `text` parsed by `parser` into a document of its own; nothing when the parser's buffers could
// not be had or the parser refuses the text. Text with the parser's padding after it is read
// in place, other text through a copy.
std::optional<plugin_api::JsonDocument> parsed(simdjson::dom::parser* parser, std::string_view text,
                                               bool padded) {
  if (parser == nullptr) return std::nullopt;
  auto document = std::make_unique<simdjson::dom::document>();
  simdjson::dom::element root;
  if (parser->parse_into_document(*document, text.data(), text.size(), !padded).get(root) !=
      simdjson::SUCCESS) {
    return std::nullopt;
  }
  return plugin_api::JsonDocument(std::move(document), root);
}

// The JSON reader itself, for text the checker refuses: it takes some of it, and gives the
// error for the rest. What it takes is written as its writer writes it, which the checker
// reads as the same value, one level deeper allowed: the checker counts an object's members a
// level below the object.
Result<plugin_api::JsonDocument> read_page_json(std::string_view text) {
  // Checked before reading: the reader's own depth callback makes it more than twice as slow.
  if (nests_deeper_than(text, kMaxPageJsonDepth)) {
    return make_error("JSON nests deeper than " + std::to_string(kMaxPageJsonDepth) + " levels");
  }
  nlohmann::json value;
  try {
    value = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // Not only parse_error: a number beyond the range of a double throws out_of_range.
    return make_error(e.what());
  }
  const std::string written = plugin_api::write_json(value);
  // A parser of its own: this text is rare, and a thread's kept parser would keep a large one's
  // buffers.
  simdjson::dom::parser parser;
  const bool ready = parser.allocate(written.size(), kMaxPageJsonDepth + 1) == simdjson::SUCCESS;
  auto document = parsed(ready ? &parser : nullptr, written, false);
  if (!document) return make_error("the JSON reader's value could not be kept");
  return std::move(*document);
}

bool has_padding(const std::string& text) {
  return text.capacity() - text.size() >= simdjson::SIMDJSON_PADDING;
}

}  // namespace

Result<plugin_api::JsonDocument> parse_page_json(const std::string& text) {
  SizedJsonParser<kMaxPageJsonDepth> sized(text.size());
  if (auto document = parsed(sized.get(), text, has_padding(text))) return std::move(*document);
  return read_page_json(text);
}

}  // namespace capsule::host::bridge
