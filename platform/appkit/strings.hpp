#pragma once

// Objective-C++ only: the conversions between the seam's UTF-8 strings and Foundation's.
#import <Foundation/Foundation.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/appkit/utf16.hpp"

namespace capsule::platform::appkit {

// Never nil, which AppKit would refuse: text that is not UTF-8 becomes the empty string. The
// length is passed, so text with a NUL inside is not cut short.
inline NSString* ns_string(const std::string& text) {
  NSString* converted =
      [[[NSString alloc] initWithBytes:text.data() length:text.size() encoding:NSUTF8StringEncoding]
          autorelease];
  return converted ? converted : @"";
}

// Every string converts, a NUL inside included: -UTF8String would give NULL for a lone
// surrogate and stop at a NUL.
inline std::string utf8(NSString* text) {
  static_assert(std::is_same_v<unichar, std::uint16_t>);
  const NSUInteger length = [text length];
  if (length == 0) return {};
  std::vector<unichar> units(length);
  [text getCharacters:units.data() range:NSMakeRange(0, length)];
  return utf8_of_utf16(units);
}

}  // namespace capsule::platform::appkit
