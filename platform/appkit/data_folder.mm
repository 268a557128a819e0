#include "platform/appkit/data_folder.hpp"

#include "platform/appkit/compat.hpp"

namespace capsule::platform::appkit {

std::filesystem::path application_data_folder(const std::string& identifier) {
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  NSArray* found =
      NSSearchPathForDirectoriesInDomains(NSApplicationSupportDirectory, NSUserDomainMask, YES);
  // The user domain always has the folder, created or not; the home stands in should it lack.
  std::filesystem::path support = [found count] > 0
                                      ? [[found objectAtIndex:0] fileSystemRepresentation]
                                      : [NSHomeDirectory() fileSystemRepresentation];
  [pool drain];
  return support / identifier;
}

}  // namespace capsule::platform::appkit
