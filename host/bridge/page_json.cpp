#include "host/bridge/page_json.hpp"

#include <cstdint>
#include <optional>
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

using PageJsonParser = SizedJsonParser<kMaxPageJsonDepth>;

// Whether the checker parses `text` into `root`, which lives as long as `sized`: JSON that
// nests at most kMaxPageJsonDepth levels deep. Some text within the limit is refused too
// (objects count one level more here), and some text the reader takes (a NUL byte after the
// value, integers beyond 64 bits). Text with the parser's padding after it is read in place,
// other text through a copy.
bool checker_parses(PageJsonParser& sized, std::string_view text, bool padded,
                    simdjson::dom::element& root) {
  simdjson::dom::parser* parser = sized.get();
  return parser != nullptr &&
         parser->parse(text.data(), text.size(), !padded).get(root) == simdjson::SUCCESS;
}

bool has_padding(const std::string& text) {
  return text.capacity() - text.size() >= simdjson::SIMDJSON_PADDING;
}

// What `element` holds, as the type it has.
template <typename T>
T held(simdjson::dom::element element) {
  T value{};
  [[maybe_unused]] const simdjson::error_code type_error = element.get(value);
  return value;
}

// The value the reader builds from the text `element` was parsed from. The reader makes
// integers without a sign unsigned, and keeps the last of a repeated member.
nlohmann::json value_of(simdjson::dom::element element) {
  using simdjson::dom::element_type;
  switch (element.type()) {
    case element_type::ARRAY: {
      const auto array = held<simdjson::dom::array>(element);
      nlohmann::json out = nlohmann::json::array();
      auto& items = out.get_ref<nlohmann::json::array_t&>();
      items.reserve(array.size());
      for (const simdjson::dom::element item : array) items.push_back(value_of(item));
      return out;
    }
    case element_type::OBJECT: {
      nlohmann::json out = nlohmann::json::object();
      auto& members = out.get_ref<nlohmann::json::object_t&>();
      for (const auto field : held<simdjson::dom::object>(element)) {
        members.insert_or_assign(std::string(field.key), value_of(field.value));
      }
      return out;
    }
    case element_type::INT64: {
      const auto number = held<std::int64_t>(element);
      if (number >= 0) return static_cast<std::uint64_t>(number);
      return number;
    }
    case element_type::UINT64: return held<std::uint64_t>(element);
    case element_type::DOUBLE: return held<double>(element);
    case element_type::STRING: return std::string(held<std::string_view>(element));
    case element_type::BOOL: return held<bool>(element);
    case element_type::NULL_VALUE: break;
  }
  return nullptr;
}

// The JSON reader itself, for text the checker refuses: it takes some of it, and gives the
// error for the rest.
Result<nlohmann::json> read_page_json(std::string_view text) {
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

}  // namespace

Result<void> check_page_json(const std::string& text) {
  PageJsonParser sized(text.size());
  simdjson::dom::element root;
  if (checker_parses(sized, text, has_padding(text), root)) return {};
  auto read = read_page_json(text);
  if (!read) return read.error();
  return {};
}

Result<nlohmann::json> parse_page_json(std::string_view text) {
  // The checker's parse and a walk over it build the value several times faster than the
  // reader does.
  PageJsonParser sized(text.size());
  simdjson::dom::element root;
  if (checker_parses(sized, text, false, root)) return value_of(root);
  return read_page_json(text);
}

Result<nlohmann::json> read_call_json(const UnreadJson& body) {
  PageJsonParser sized(body.text.size());
  simdjson::dom::element root;
  const bool parsed = checker_parses(sized, body.text, has_padding(body.text), root);
  if (body.member.empty()) return parsed ? value_of(root) : read_page_json(body.text);
  // Only text the checker took is kept with a member name; the last of a repeated one counts.
  std::optional<simdjson::dom::element> member;
  simdjson::dom::object object;
  if (parsed && root.get(object) == simdjson::SUCCESS) {
    for (const auto field : object) {
      if (field.key == body.member) member = field.value;
    }
  }
  if (!member) return make_error("the call's JSON has no member " + body.member);
  return value_of(*member);
}

}  // namespace capsule::bridge
