/*
 * Holds write_json to the output of the JSON library's own dump(), byte for byte. Both writers run
 * on the same value under each of the three handlers for invalid UTF-8, and an exception is turned
 * into text so that failures are compared as well. The inputs go from chosen values, through
 * escapes at each offset and broken UTF-8, to random nested values.
 */
#include "plugin_api/json_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace capsule::plugin_api {
namespace {

using nlohmann::json;
using Handler = json::error_handler_t;

// What the writer must match: dump()'s text, or its exception's text.
std::string dumped(const json& value, Handler handler) {
  try {
    return value.dump(-1, ' ', false, handler);
  } catch (const json::exception& e) {
    // The prefix keeps a thrown error from being equal to ordinary output.
    return std::string("threw ") + e.what();
  }
}

std::string written(const json& value, Handler handler) {
  try {
    return write_json(value, handler);
  } catch (const json::exception& e) {
    return std::string("threw ") + e.what();
  }
}

void expect_as_dump(const json& value) {
  for (const Handler handler : {Handler::strict, Handler::replace, Handler::ignore}) {
    // The failure label is dumped as ASCII with bad bytes replaced, since a strict dump would
    // throw on the very values some tests pass.
    EXPECT_EQ(written(value, handler), dumped(value, handler))
        << value.dump(-1, ' ', true, Handler::replace);
  }
}

TEST(WriteJson, WritesWhatDumpWrites) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  const json values[] = {
      nullptr,
      true,
      false,
      0,
      -1,
      std::numeric_limits<std::int64_t>::min(),
      std::numeric_limits<std::uint64_t>::max(),
      0.0,
      -0.0,
      1.0,
      0.1,
      -2.5e-8,
      1e21,
      1e300,
      5e-324,
      123456789012345680000.0,
      1.0 / 3,
      nan,
      infinity,
      -infinity,
      "",
      "plain",
      "\"quoted\" \\ back/slash",
      "\b\f\n\r\t\x01\x1F\x7F",
      std::string("nul \0 inside", 12),
      "\xE4\xBA\x91\xE8\x88\x9F \xF0\x9F\x9A\x80 \xE2\x80\xA8",
      json::array(),
      json::object(),
      json::array({1, "two", nullptr, json::array({3.5})}),
      {{"b", 1}, {"a", {{"nested \"key\"\n", json::array()}}}, {"\xE4\xBA\x91", false}},
      json::binary({1, 2, 255}),
      json::binary({7}, 42),
      json(json::value_t::discarded)};
  for (const json& value : values) expect_as_dump(value);
}

TEST(WriteJson, EscapesAtEveryPlaceOfALongString) {
  // Runs are copied eight bytes at a time: every escape at every offset, around multi-byte text.
  for (const std::string special : {"\"", "\\", "\n", "\x01", "\x1F", "\xE4\xBA\x91", "\x7F"}) {
    // The text has 19 letters, so offsets 0 to 19 include both the very start and the very end,
    // and pass through each position within an eight-byte word more than once.
    for (std::size_t at = 0; at < 20; ++at) {
      std::string text(19, 'a');
      text.insert(at, special);
      expect_as_dump(text);
      // The same text as key and as value, since both have to be escaped.
      expect_as_dump({{text, text}});
    }
  }
}

TEST(WriteJson, TextThatIsNotUtf8IsRefusedOrMendedAsDumpDoes) {
  for (const char* text : {"\xFF", "ab\xC3", "\xC0\xAF overlong", "\xED\xA0\x80 surrogate",
                           "\xF4\x90\x80\x80 past U+10FFFF", "long enough to take words \x80"}) {
    // Bad bytes are tried alone, after a good array element, and as an object key.
    expect_as_dump(text);
    expect_as_dump(json::array({"fine", text}));
    expect_as_dump({{text, 1}});
  }
  // Without a handler argument, invalid UTF-8 throws.
  EXPECT_THROW(write_json("\xFF"), json::type_error);
}

TEST(WriteJson, AgreesWithDumpOnRandomValues) {
  // The fixed seed gives the same values on each run, so a failure can be repeated.
  std::mt19937_64 random(20261219);
  const auto pick = [&](std::uint64_t n) { return random() % n; };
  const auto text = [&] {
    std::string out;
    const std::size_t size = pick(40);
    for (std::size_t i = 0; i < size; ++i) {
      // Mostly printable ASCII, with escapes, UTF-8 and now and then a stray byte.
      const auto kind = pick(20);
      if (kind < 14)
        out.push_back(static_cast<char>(0x20 + pick(0x5F)));
      else if (kind < 17)
        out.push_back(static_cast<char>(pick(0x20)));
      else if (kind < 19)
        out.append("\xE2\x82\xAC");
      else
        out.push_back(static_cast<char>(0x80 + pick(0x80)));
    }
    return out;
  };
  const auto value = [&](auto& self, int depth) -> json {
    // Beyond depth 3 only cases 0 to 4 can come up. Those are the scalars, so nesting ends: the
    // deepest containers are at depth 3 and their children at depth 4.
    switch (pick(depth > 3 ? 5 : 7)) {
      case 0:
        return nullptr;
      case 1:
        return static_cast<std::int64_t>(random());
      case 2:
        // The shift leaves 53 bits, which a double holds exactly; the exponent from -60 to 19 then
        // spreads the values over fractions and large whole numbers.
        return std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(pick(80)) - 60);
      case 3:
      case 4:
        return text();
      case 5: {
        json array = json::array();
        for (auto n = pick(6); n > 0; --n) array.push_back(self(self, depth + 1));
        return array;
      }
      default: {
        json object = json::object();
        // Keys are random and may be empty or repeat, in which case the later value replaces the
        // earlier, so the object can have fewer than n members.
        for (auto n = pick(6); n > 0; --n) object[text()] = self(self, depth + 1);
        return object;
      }
    }
  };
  for (int i = 0; i < 2000; ++i) expect_as_dump(value(value, 0));
}

}  // namespace
}  // namespace capsule::plugin_api
