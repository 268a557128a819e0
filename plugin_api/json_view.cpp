/*
 * Gives read access to a parsed simdjson element: typed reads, member lookup, iteration,
 * conversion to nlohmann and serialisation. to_json() walks the tree twice, text_size() measuring
 * and put_value() writing into exactly that room, so both must visit the same members. They share
 * one MemberOrder, which sorts members by name and keeps the last of each repeated name;
 * value_of() and member() let the last one win too. Views point into the document and must not
 * outlive it.
 */
#include "plugin_api/json_view.hpp"

#include <algorithm>
#include <charconv>
#include <vector>

#include "base/fatal.hpp"
#include "plugin_api/json_escape.hpp"

namespace capsule::plugin_api {

namespace {

namespace dom = simdjson::dom;
using namespace json_escape;

// What `element` holds, as the type it has.
template <typename T>
T held(dom::element element) {
  // The error code is dropped, so callers match element.type() to T first; a mismatch would pass
  // unnoticed as an empty T.
  T value{};
  [[maybe_unused]] const simdjson::error_code type_error = element.get(value);
  return value;
}

// Both parts point into the document, so moving a member while sorting copies no text.
struct Member {
  std::string_view key;
  dom::element value;
};

// Compares bytes as std::string does, which is the order of nlohmann's std::map and so of dump().
bool by_key(const Member& a, const Member& b) { return a.key < b.key; }

// The members of the objects being written, in dump()'s order: by name, each name once with
// its last value. Used as a stack, an object's members above those of the objects around it,
// so that one buffer serves a whole text.
class MemberOrder {
 public:
  // Pushes the members of `object` and says where they start.
  std::size_t push(dom::object object) {
    const std::size_t from = members_.size();
    bool ascending = true;
    for (const auto field : object) {
      // Strictly rising names are sorted and free of repeats, so they skip order_from(); an equal
      // neighbour clears the flag too, since it needs folding. The size test keeps the first
      // member from being compared with one of an enclosing object.
      if (members_.size() > from && !(members_.back().key < field.key)) ascending = false;
      members_.push_back({field.key, field.value});
    }
    if (!ascending) order_from(from);
    return from;
  }
  // Objects pop in the reverse order of their pushes, which leaves the ranges of enclosing objects
  // untouched. The capacity stays for the next push.
  void pop(std::size_t from) { members_.resize(from); }
  std::size_t size() const { return members_.size(); }
  // A copy: the buffer may move while the member's value is written.
  Member operator[](std::size_t at) const { return members_[at]; }

 private:
  void order_from(std::size_t from) {
    const auto first = members_.begin() + static_cast<std::ptrdiff_t>(from);
    // Stable, so that the last of a repeated name stays last among its namesakes. Most objects
    // are small: sorted in place, without the buffer that stable_sort takes.
    if (members_.end() - first > kSortedInPlace) {
      std::stable_sort(first, members_.end(), by_key);
    } else {
      // Insertion sort from the second member; there are at least two, since a single member
      // counts as ascending.
      for (auto at = first + 1; at < members_.end(); ++at) {
        const Member moving = *at;
        auto to = at;
        // Steps back over strictly greater names only, so equal names keep their document order.
        for (; to != first && by_key(moving, *(to - 1)); --to) *to = *(to - 1);
        *to = moving;
      }
    }
    // Folds neighbours of equal name, the later over the earlier: b=1, a=2, b=3 sorts to a=2, b=1,
    // b=3 and ends as a=2, b=3.
    auto kept = first;
    for (auto at = first; at != members_.end(); ++at) {
      if (kept != first && (kept - 1)->key == at->key) {
        *(kept - 1) = *at;
      } else {
        *kept++ = *at;
      }
    }
    members_.erase(kept, members_.end());
  }

  // Exactly 32 members are still sorted in place; 33 go to std::stable_sort.
  static constexpr std::ptrdiff_t kSortedInPlace = 32;

  std::vector<Member> members_;
};

// Needs no UTF-8 check, unlike its namesake for nlohmann values, because simdjson's parser refuses
// text that is not UTF-8.
std::size_t text_size(dom::element element, MemberOrder& order) {
  switch (element.type()) {
    case dom::element_type::NULL_VALUE: return 4;
    case dom::element_type::BOOL: return held<bool>(element) ? 4 : 5;
    case dom::element_type::INT64: return signed_digits(held<std::int64_t>(element));
    case dom::element_type::UINT64: return decimal_digits(held<std::uint64_t>(element));
    case dom::element_type::DOUBLE: return FloatText(held<double>(element)).size;
    case dom::element_type::STRING: return escaped_size(held<std::string_view>(element)).size + 2;
    case dom::element_type::ARRAY: {
      // Starts with one bracket; the other and the commas come to max(n, 1). So [] is 1 + 1 = 2,
      // and [1,2] is 1 + 2 digits + 2 = 5.
      std::size_t size = 1;
      std::size_t elements = 0;
      for (const dom::element item : held<dom::array>(element)) {
        size += text_size(item, order);
        ++elements;
      }
      return size + std::max<std::size_t>(elements, 1);
    }
    case dom::element_type::OBJECT: {
      const std::size_t from = order.push(held<dom::object>(element));
      // Fixed before the loop, because nested objects push above this point and pop back to it.
      const std::size_t to = order.size();
      // Counts members after folding: {"a":1,"a":2} is written {"a":2}, which is 1 + 1 and then 1
      // + 3 + 1, or 7.
      std::size_t size = 1 + std::max<std::size_t>(to - from, 1);
      for (std::size_t at = from; at < to; ++at) {
        const Member member = order[at];
        size += escaped_size(member.key).size + 3 + text_size(member.value, order);
      }
      order.pop(from);
      return size;
    }
  }
  return 0;
}

// Writes the text that text_size() measured.
char* put_value(char* cursor, dom::element element, MemberOrder& order) {
  switch (element.type()) {
    case dom::element_type::NULL_VALUE: return put(cursor, "null");
    case dom::element_type::BOOL: return put(cursor, held<bool>(element) ? "true" : "false");
    case dom::element_type::INT64:
      return std::to_chars(cursor, cursor + 20, held<std::int64_t>(element)).ptr;
    case dom::element_type::UINT64:
      return std::to_chars(cursor, cursor + 20, held<std::uint64_t>(element)).ptr;
    case dom::element_type::DOUBLE: return put(cursor, FloatText(held<double>(element)).text());
    case dom::element_type::STRING: return put_string(cursor, held<std::string_view>(element));
    case dom::element_type::ARRAY: {
      *cursor++ = '[';
      bool first = true;
      for (const dom::element item : held<dom::array>(element)) {
        if (!first) *cursor++ = ',';
        first = false;
        cursor = put_value(cursor, item, order);
      }
      *cursor++ = ']';
      return cursor;
    }
    case dom::element_type::OBJECT: {
      *cursor++ = '{';
      // text_size() has popped its members, so they are pushed and ordered afresh; the same object
      // gives the same order and the measured length.
      const std::size_t from = order.push(held<dom::object>(element));
      const std::size_t to = order.size();
      for (std::size_t at = from; at < to; ++at) {
        if (at != from) *cursor++ = ',';
        const Member member = order[at];
        cursor = put_string(cursor, member.key);
        *cursor++ = ':';
        cursor = put_value(cursor, member.value, order);
      }
      order.pop(from);
      *cursor++ = '}';
      return cursor;
    }
  }
  return cursor;
}

nlohmann::json value_of(dom::element element) {
  switch (element.type()) {
    case dom::element_type::ARRAY: {
      const auto array = held<dom::array>(element);
      nlohmann::json out = nlohmann::json::array();
      auto& items = out.get_ref<nlohmann::json::array_t&>();
      // Only a hint: simdjson's size() saturates at 0xFFFFFF, and push_back grows the vector
      // beyond that.
      items.reserve(array.size());
      for (const dom::element item : array) items.push_back(value_of(item));
      return out;
    }
    case dom::element_type::OBJECT: {
      nlohmann::json out = nlohmann::json::object();
      auto& members = out.get_ref<nlohmann::json::object_t&>();
      for (const auto field : held<dom::object>(element)) {
        // Overwrites on a repeated name, so the last value wins as it does in to_json().
        members.insert_or_assign(std::string(field.key), value_of(field.value));
      }
      return out;
    }
    case dom::element_type::INT64: {
      const auto number = held<std::int64_t>(element);
      // nlohmann's parser stores non-negative integers as unsigned, while simdjson reports those
      // that fit as INT64. The cast keeps the kinds alike: 7 becomes number_unsigned and -7
      // number_integer.
      if (number >= 0) return static_cast<std::uint64_t>(number);
      return number;
    }
    case dom::element_type::UINT64: return held<std::uint64_t>(element);
    case dom::element_type::DOUBLE: return held<double>(element);
    case dom::element_type::STRING: return std::string(held<std::string_view>(element));
    case dom::element_type::BOOL: return held<bool>(element);
    case dom::element_type::NULL_VALUE: break;
  }
  return nullptr;
}

}  // namespace

JsonView JsonView::null() {
  // Never freed: a worker may still hold a call that views it while the process ends.
  static const dom::element value = [] {
    auto* document = new dom::document();
    // Needed only for the parse: the values live in `document`, so `root` stays valid after the
    // parser is gone.
    dom::parser parser;
    dom::element root;
    if (parser.parse_into_document(*document, "null", 4).get(root) != simdjson::SUCCESS) {
      fatal("the JSON parser cannot read null");
    }
    return root;
  }();
  return JsonView(value);
}

JsonView::Type JsonView::type() const {
  switch (element_.type()) {
    case dom::element_type::ARRAY: return Type::array;
    case dom::element_type::OBJECT: return Type::object;
    // simdjson reports UINT64 only for integers above INT64_MAX; callers see one integer type and
    // pick the range by the accessor.
    case dom::element_type::INT64:
    case dom::element_type::UINT64: return Type::integer;
    case dom::element_type::DOUBLE: return Type::floating;
    case dom::element_type::STRING: return Type::string;
    case dom::element_type::BOOL: return Type::boolean;
    case dom::element_type::NULL_VALUE: break;
  }
  return Type::null;
}

std::optional<bool> JsonView::boolean() const {
  bool value = false;
  if (element_.get_bool().get(value) != simdjson::SUCCESS) return std::nullopt;
  return value;
}

std::optional<std::string_view> JsonView::string() const {
  std::string_view value;
  if (element_.get_string().get(value) != simdjson::SUCCESS) return std::nullopt;
  return value;
}

std::optional<std::uint64_t> JsonView::unsigned_integer() const {
  std::uint64_t value = 0;
  // Accepts INT64 elements as well, as long as they are not negative.
  if (element_.get_uint64().get(value) != simdjson::SUCCESS) return std::nullopt;
  return value;
}

std::optional<std::int64_t> JsonView::signed_integer() const {
  std::int64_t value = 0;
  // Empty for an integer above INT64_MAX as well as for other types.
  if (element_.get_int64().get(value) != simdjson::SUCCESS) return std::nullopt;
  return value;
}

std::optional<double> JsonView::floating() const {
  // Checked by type because simdjson's get_double() also converts integers: 3.0 is floating here,
  // 3 is not.
  if (element_.type() != dom::element_type::DOUBLE) return std::nullopt;
  return held<double>(element_);
}

std::optional<JsonView> JsonView::member(std::string_view key) const {
  dom::object object;
  if (element_.get_object().get(object) != simdjson::SUCCESS) return std::nullopt;
  std::optional<JsonView> found;
  // Runs to the end instead of stopping at the first match, since simdjson keeps repeated names:
  // {"a":1,"a":2} gives 2 for "a".
  for (const auto field : object) {
    if (field.key == key) found = JsonView(field.value);
  }
  return found;
}

JsonView::Elements JsonView::elements() const {
  dom::array array;
  // Anything but an array gives two equal default iterators, an empty range and no error.
  if (element_.get_array().get(array) != simdjson::SUCCESS) return {{}, {}};
  return {array.begin(), array.end()};
}

JsonView::Members JsonView::members() const {
  dom::object object;
  if (element_.get_object().get(object) != simdjson::SUCCESS) return {{}, {}};
  // Iterates in document order with repeated names included, unlike to_json().
  return {object.begin(), object.end()};
}

nlohmann::json JsonView::to_value() const { return value_of(element_); }

std::string JsonView::to_json() const {
  // Empty again after the measuring pass, so the writing pass reuses its buffer.
  MemberOrder order;
  std::string out(text_size(element_, order), '\0');
  put_value(out.data(), element_, order);
  return out;
}

}  // namespace capsule::plugin_api
