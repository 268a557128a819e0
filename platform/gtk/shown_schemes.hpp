#pragma once

#include <span>
#include <string>
#include <string_view>

// Which URL schemes a frame of the engine can show: a plain rule, with no toolkit in it.
namespace capsule::platform::gtk {

// Whether a frame can load a document of `scheme` (lower case, as the engine gives it): one of
// WebKitGTK's own (the web's, files, data and blob URLs, about:, GResources, its PDF viewer) or
// one the host handles. Any other (mailto:, tel:, sms: …) would replace the page with the
// engine's "cannot be shown" error.
bool frame_can_show(std::string_view scheme, std::span<const std::string> host_schemes);

}  // namespace capsule::platform::gtk
