#pragma once

#include <string_view>

namespace capsule::assets {

// Type for a path's extension (the text after its last "."); "text/html" when unknown.
std::string_view mime_for_extension(std::string_view path);

// Type of served content: the sniffed type when the bytes are recognised as anything but plain
// text, otherwise the extension's. SVG paths are never sniffed: they would pass for XML.
std::string_view choose_mime(std::string_view bytes, std::string_view path);

}  // namespace capsule::assets
