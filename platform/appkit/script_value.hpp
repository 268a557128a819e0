#pragma once

// Objective-C++ only.
#import <Foundation/Foundation.h>

#include <optional>
#include <string>

namespace capsule::platform::appkit {

// The JSON text of a script's completion value as WebKit hands it over (NSString, NSNumber,
// NSDate, NSArray, NSDictionary, NSNull), written as JSON.stringify would write the value:
// booleans as true and false, numbers without a fraction as integers, non-finite numbers as
// null, dates as ISO 8601 text in UTC. Nothing for nil (undefined), for any other object, and
// for values nested deeper than a page's data reasonably goes. Inside an array such an element
// is null, inside an object its member is left out.
std::optional<std::string> json_text_of(id value);

}  // namespace capsule::platform::appkit
