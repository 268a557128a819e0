#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "platform/appkit/date_text.hpp"
#include "platform/appkit/script_value.hpp"

namespace capsule::appkit_test {
namespace {

using platform::appkit::json_text_of;

NSNumber* number(double value) { return [NSNumber numberWithDouble:value]; }

TEST(ScriptValue, WebKitsValuesBecomeTheJsonJsonStringifyWrites) {
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  struct Case {
    id value;
    std::optional<std::string> json;
  };
  NSObject* opaque = [[[NSObject alloc] init] autorelease];
  const Case cases[] = {
      {[NSNumber numberWithBool:YES], "true"},
      {[NSNumber numberWithBool:NO], "false"},
      {number(2), "2"},
      {number(-0.0), "0"},
      {number(1.5), "1.5"},
      {number(9007199254740992.0), "9007199254740992"},
      {number(1e300), "1e+300"},
      {number(std::numeric_limits<double>::quiet_NaN()), "null"},
      {number(-std::numeric_limits<double>::infinity()), "null"},
      {@"say \"云\"\n", R"("say \"云\"\n")"},
      {[NSString stringWithFormat:@"%C", static_cast<unichar>(0xDC00)], "\"\xEF\xBF\xBD\""},
      {[NSNull null], "null"},
      {[NSDate dateWithTimeIntervalSince1970:1700000000.123], R"("2023-11-14T22:13:20.123Z")"},
      {[NSDate dateWithTimeIntervalSince1970:9e12], "null"},
      {[NSArray arrayWithObjects:number(1), opaque, [NSNull null], nil], "[1,null,null]"},
      {[NSDictionary
           dictionaryWithObjectsAndKeys:number(1), @"a", opaque, @"b", [NSArray array], @"c", nil],
       R"({"a":1,"c":[]})"},
      // undefined, a function, a symbol
      {nil, std::nullopt},
      {opaque, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(json_text_of(c.value), c.json) << (c.json ? *c.json : "nothing");
  }
  [pool drain];
}

TEST(ScriptValue, DatesAreWrittenAsJavaScriptWritesThem) {
  struct Case {
    double seconds;
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {0, "1970-01-01T00:00:00.000Z"},
      {-0.001, "1969-12-31T23:59:59.999Z"},
      {951782400.5, "2000-02-29T00:00:00.500Z"},
      {253402300799.999, "9999-12-31T23:59:59.999Z"},
      {253402300800, "+010000-01-01T00:00:00.000Z"},
      {-62198755200, "-000001-01-01T00:00:00.000Z"},
      {8.64e12, "+275760-09-13T00:00:00.000Z"},  // the last date JavaScript has
      {8.64e12 + 1, std::nullopt},
      {std::numeric_limits<double>::quiet_NaN(), std::nullopt},  // an invalid date
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::appkit::date_text(c.seconds), c.text) << c.seconds;
  }
}

NSArray* nested(int depth) {
  NSArray* value = [NSArray array];
  for (int i = 1; i < depth; ++i) value = [NSArray arrayWithObject:value];
  return value;
}

TEST(ScriptValue, AValueNestedBeyondReasonHasNoJsonAtAll) {
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  EXPECT_EQ(json_text_of(nested(512)), std::string(512, '[') + std::string(512, ']'));
  EXPECT_EQ(json_text_of(nested(513)), std::nullopt);
  NSDictionary* deep = [NSDictionary dictionaryWithObject:nested(600) forKey:@"deep"];
  EXPECT_EQ(json_text_of(deep), std::nullopt) << "a member too deep is no member to leave out";
  [pool drain];
}

}  // namespace
}  // namespace capsule::appkit_test
