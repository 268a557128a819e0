#include "platform/appkit/script_value.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/appkit/compat.hpp"
#include "platform/appkit/date_text.hpp"
#include "platform/appkit/strings.hpp"

namespace capsule::platform::appkit {

namespace {

using nlohmann::json;

// Far beyond what a page's own data nests to; the conversion recurses once a level.
constexpr int kDepthLimit = 512;
// Doubles hold every integer up to 2^53 exactly.
constexpr double kLargestExactInteger = 9007199254740992.0;

json number_of(NSNumber* number) {
  if (is_boolean(number)) return json([number boolValue] == YES);
  const double value = [number doubleValue];
  if (!std::isfinite(value)) return json(nullptr);
  if (std::trunc(value) == value && std::fabs(value) <= kLargestExactInteger)
    return json(static_cast<std::int64_t>(value));
  return json(value);
}

// One conversion: nothing for a value without a JSON form; past the depth limit, nothing at all.
class Conversion {
 public:
  std::optional<json> of(id value, int depth) {
    if (value == nil) return std::nullopt;
    if ([value isKindOfClass:[NSNull class]]) return json(nullptr);
    if ([value isKindOfClass:[NSString class]]) return json(utf8(value));
    if ([value isKindOfClass:[NSNumber class]]) return number_of(value);
    if ([value isKindOfClass:[NSDate class]]) {
      const std::optional<std::string> text = date_text([value timeIntervalSince1970]);
      return text ? json(*text) : json(nullptr);
    }
    const bool array = [value isKindOfClass:[NSArray class]];
    if (!array && ![value isKindOfClass:[NSDictionary class]]) return std::nullopt;
    if (depth == kDepthLimit) {
      too_deep = true;
      return std::nullopt;
    }
    return array ? elements_of(value, depth + 1) : members_of(value, depth + 1);
  }

  bool too_deep = false;

 private:
  // Index loops: gcc's Objective-C++ has no fast enumeration.
  json elements_of(NSArray* array, int depth) {
    json elements = json::array();
    for (NSUInteger i = 0; i < [array count]; ++i) {
      std::optional<json> converted = of([array objectAtIndex:i], depth);
      elements.push_back(converted ? std::move(*converted) : json(nullptr));
    }
    return elements;
  }

  json members_of(NSDictionary* dictionary, int depth) {
    json members = json::object();
    NSArray* keys = [dictionary allKeys];
    for (NSUInteger i = 0; i < [keys count]; ++i) {
      id key = [keys objectAtIndex:i];
      if (![key isKindOfClass:[NSString class]]) continue;
      if (std::optional<json> converted = of([dictionary objectForKey:key], depth))
        members[utf8(key)] = std::move(*converted);
    }
    return members;
  }
};

}  // namespace

std::optional<std::string> json_text_of(id value) {
  Conversion conversion;
  const std::optional<json> converted = conversion.of(value, 0);
  if (!converted || conversion.too_deep) return std::nullopt;
  return converted->dump();
}

}  // namespace capsule::platform::appkit
