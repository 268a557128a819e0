#include "platform/appkit/about_panel.hpp"

#include <cstring>
#include <string>

#include "platform/appkit/strings.hpp"

namespace capsule::platform::appkit {

NSImage* image_of(const AboutIcon& icon) {
  if (icon.width == 0 || icon.height == 0 || icon.rgba.size() != 4ull * icon.width * icon.height)
    return nil;
  // Non-premultiplied RGBA, as the model carries it; the representation owns a copy.
  NSBitmapImageRep* pixels =
      [[NSBitmapImageRep alloc] initWithBitmapDataPlanes:nullptr
                                              pixelsWide:icon.width
                                              pixelsHigh:icon.height
                                           bitsPerSample:8
                                         samplesPerPixel:4
                                                hasAlpha:YES
                                                isPlanar:NO
                                          colorSpaceName:NSDeviceRGBColorSpace
                                            bitmapFormat:CAPSULE_BITMAP_ALPHA_NONPREMULTIPLIED
                                             bytesPerRow:4 * icon.width
                                            bitsPerPixel:32];
  std::memcpy([pixels bitmapData], icon.rgba.data(), icon.rgba.size());
  NSImage* image = [[NSImage alloc] initWithSize:NSMakeSize(icon.width, icon.height)];
  [image addRepresentation:pixels];
  [pixels release];
  return [image autorelease];
}

NSDictionary* about_panel_options(const AboutData& about) {
  NSMutableDictionary* options = [NSMutableDictionary dictionary];
  if (about.name) [options setObject:ns_string(*about.name) forKey:CAPSULE_ABOUT_APPLICATION_NAME];
  // The panel shows "Version <short> (<build>)": the short version is the application's.
  if (about.short_version)
    [options setObject:ns_string(*about.short_version) forKey:CAPSULE_ABOUT_APPLICATION_VERSION];
  if (about.version) [options setObject:ns_string(*about.version) forKey:CAPSULE_ABOUT_VERSION];
  if (about.copyright)
    [options setObject:ns_string(*about.copyright) forKey:CAPSULE_ABOUT_COPYRIGHT];
  if (about.credits) {
    NSAttributedString* credits =
        [[[NSAttributedString alloc] initWithString:ns_string(*about.credits)] autorelease];
    [options setObject:credits forKey:CAPSULE_ABOUT_CREDITS];
  }
  if (about.icon) {
    if (NSImage* icon = image_of(*about.icon))
      [options setObject:icon forKey:CAPSULE_ABOUT_APPLICATION_ICON];
  }
  return options;
}

}  // namespace capsule::platform::appkit
