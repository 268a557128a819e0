#include "platform/user_locale.hpp"

#include "platform/appkit/compat.hpp"
#include "platform/appkit/locale_names.hpp"
#include "platform/appkit/strings.hpp"

namespace capsule::platform {

std::vector<std::string> user_language_names() {
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  std::vector<std::string> tags;
  NSArray* preferred = [NSLocale preferredLanguages];
  for (NSUInteger i = 0; i < [preferred count]; ++i) {
    tags.push_back(appkit::utf8([preferred objectAtIndex:i]));
  }
  [pool drain];
  return appkit::locale_names_of(tags);
}

}  // namespace capsule::platform
