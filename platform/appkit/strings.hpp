#pragma once

// Objective-C++ only: the conversions between the seam's UTF-8 strings and Foundation's.
#import <Foundation/Foundation.h>

#include <string>

namespace capsule::platform::appkit {

// Never nil, which AppKit would refuse: text that is not UTF-8 becomes the empty string. The
// length is passed, so text with a NUL inside is not cut short.
inline NSString* ns_string(const std::string& text) {
  NSString* converted =
      [[[NSString alloc] initWithBytes:text.data() length:text.size() encoding:NSUTF8StringEncoding]
          autorelease];
  return converted ? converted : @"";
}

inline std::string utf8(NSString* text) {
  return text ? std::string([text UTF8String]) : std::string();
}

}  // namespace capsule::platform::appkit
