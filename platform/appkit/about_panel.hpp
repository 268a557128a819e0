#pragma once

#include "platform/appkit/compat.hpp"
#include "platform/menu.hpp"

namespace capsule::platform::appkit {

// The options of -orderFrontStandardAboutPanelWithOptions:, autoreleased. What `about` leaves
// out the panel takes from the bundle's Info.plist.
NSDictionary* about_panel_options(const AboutData& about);

// The pixels as an image of the same size in points, autoreleased; nil for an empty icon.
NSImage* image_of(const AboutIcon& icon);

}  // namespace capsule::platform::appkit
