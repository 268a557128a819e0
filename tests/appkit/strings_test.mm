#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/appkit/strings.hpp"
#include "platform/appkit/utf16.hpp"

namespace capsule::appkit_test {
namespace {

using platform::appkit::utf8;
using platform::appkit::utf8_of_utf16;

const std::string kReplacement = "\xEF\xBF\xBD";

TEST(Utf16, UnitsBecomeUtf8AndEachLoneSurrogateTheReplacementCharacter) {
  struct Case {
    std::vector<std::uint16_t> units;
    std::string utf8;
  };
  const Case cases[] = {
      {{}, ""},
      {{'a', 0, 'b'}, std::string("a\0b", 3)},
      {{0xE9}, "\xC3\xA9"},
      {{0x4E91, 0x821F}, "\xE4\xBA\x91\xE8\x88\x9F"},  // 云舟
      {{0xFFFF}, "\xEF\xBF\xBF"},
      {{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},  // a pair: U+1F600
      {{0xDBFF, 0xDFFF}, "\xF4\x8F\xBF\xBF"},  // the last pair: U+10FFFF
      {{0xD800}, kReplacement},
      {{0xDC00}, kReplacement},
      {{0xD800, 'x'}, kReplacement + "x"},
      {{0xD800, 0xD83D, 0xDE00}, kReplacement + "\xF0\x9F\x98\x80"},
      {{0xDE00, 0xD83D}, kReplacement + kReplacement},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8_of_utf16(c.units), c.utf8) << c.utf8;
}

// -UTF8String gives NULL for a lone surrogate (GNUstep raises) and stops at a NUL.
TEST(Strings, EveryFoundationStringConverts) {
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  NSString* lone = [NSString stringWithFormat:@"a%Cb", static_cast<unichar>(0xD800)];
  EXPECT_EQ(utf8(lone), "a" + kReplacement + "b");
  const std::string with_nul("a\0b", 3);
  EXPECT_EQ(utf8(platform::appkit::ns_string(with_nul)), with_nul);
  EXPECT_EQ(utf8(nil), "");
  [pool drain];
}

}  // namespace
}  // namespace capsule::appkit_test
