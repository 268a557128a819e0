#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>
#include <simdjson.h>

namespace capsule::plugin_api {

struct JsonMember;
template <class Iterator>
class JsonRange;

// A read-only view of one value of a call's checked JSON, an element of the call's own
// document: valid while the document lives, which is as long as the call (a plugin that
// answers later keeps its call). Strings are UTF-8, numbers are within a double's range and
// integers within 64 bits, nesting is within the page JSON limit.
class JsonView {
 public:
  enum class Type { null, boolean, integer, floating, string, array, object };

  explicit JsonView(simdjson::dom::element element) : element_(element) {}
  // A null that every call may use, valid for the whole run.
  static JsonView null();

  Type type() const;
  bool is_null() const { return element_.is_null(); }

  // Each is nothing for a value of another type.
  std::optional<bool> boolean() const;
  std::optional<std::string_view> string() const;
  // Integers without a sign's range: those from 0 to 2^64 - 1.
  std::optional<std::uint64_t> unsigned_integer() const;
  // Integers within a signed 64-bit range.
  std::optional<std::int64_t> signed_integer() const;
  // Numbers written with a fraction or an exponent.
  std::optional<double> floating() const;

  // The member `key` of an object: the last of that name, as to_value() keeps it. Nothing when
  // there is none or the value is not an object.
  std::optional<JsonView> member(std::string_view key) const;

  using Elements = JsonRange<simdjson::dom::array::iterator>;
  using Members = JsonRange<simdjson::dom::object::iterator>;
  // An array's elements, and an object's members in the page's order with every repeated name;
  // none for a value of another type.
  Elements elements() const;
  Members members() const;

  // The value nlohmann's reader builds from the same text: integers without a sign unsigned,
  // the last of a repeated member.
  nlohmann::json to_value() const;
  // The text dump() gives for to_value(), byte for byte, without building the value.
  std::string to_json() const;

  simdjson::dom::element element() const { return element_; }

 private:
  simdjson::dom::element element_;
};

struct JsonMember {
  std::string_view key;
  JsonView value;
};

// What an iterator of simdjson's DOM stands at: an array's element, or an object's member.
inline JsonView seen_at(const simdjson::dom::array::iterator& at) { return JsonView(*at); }
inline JsonMember seen_at(const simdjson::dom::object::iterator& at) {
  return {at.key(), JsonView(at.value())};
}

template <class Iterator>
class JsonRange {
 public:
  class iterator {
   public:
    explicit iterator(Iterator at) : at_(at) {}
    auto operator*() const { return seen_at(at_); }
    iterator& operator++() {
      ++at_;
      return *this;
    }
    bool operator==(const iterator& other) const { return at_ == other.at_; }

   private:
    Iterator at_;
  };

  JsonRange(Iterator begin, Iterator end) : begin_(begin), end_(end) {}
  iterator begin() const { return iterator(begin_); }
  iterator end() const { return iterator(end_); }

 private:
  Iterator begin_;
  Iterator end_;
};

}  // namespace capsule::plugin_api
