#include "host/bridge/page_json.hpp"

#include <string>

#include "host/bridge/sized_json_parser.hpp"

namespace capsule::bridge {

static_assert(kPageJsonCheckSpare >= simdjson::SIMDJSON_PADDING);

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

// Whether `text` is JSON that nests at most kMaxPageJsonDepth levels deep. Some text within
// the limit is refused too (objects count one level more here).
bool is_shallow_json(const std::string& text) {
  simdjson::dom::parser* parser = sized_json_parser<kMaxPageJsonDepth>(text.size());
  simdjson::dom::element root;
  // The string's own form reads the text in place when its spare capacity covers the parser's
  // padding, and copies it otherwise.
  return parser != nullptr && parser->parse(text).get(root) == simdjson::SUCCESS;
}

}  // namespace

Result<void> check_page_json(const std::string& text) {
  // The checker refuses some text that the reader takes (a NUL byte after the value, integers
  // beyond 64 bits, objects at the depth limit) and takes none that the reader refuses; only
  // the reader knows its error.
  if (is_shallow_json(text)) return {};
  auto read = parse_page_json(text);
  if (!read) return read.error();
  return {};
}

Result<nlohmann::json> parse_page_json(std::string_view text) {
  // Checked before reading: the reader's own depth callback makes it more than twice as slow.
  if (nests_deeper_than(text, kMaxPageJsonDepth)) {
    return make_error("JSON nests deeper than " + std::to_string(kMaxPageJsonDepth) + " levels");
  }
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // Not only parse_error: a number beyond the range of a double throws out_of_range.
    return make_error(e.what());
  }
}

}  // namespace capsule::bridge
