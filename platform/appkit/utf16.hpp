#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace capsule::platform::appkit {

// Foundation's strings are UTF-16, the seam's UTF-8. A lone surrogate, which a page can put in
// any string it sends and UTF-8 cannot carry, becomes U+FFFD, as the host's other decoders
// replace what they cannot read.
std::string utf8_of_utf16(std::span<const std::uint16_t> units);

}  // namespace capsule::platform::appkit
