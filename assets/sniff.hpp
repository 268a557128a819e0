#pragma once

#include <optional>
#include <string_view>

namespace capsule::assets {

// Recognises content by its leading bytes, following the MIME Sniffing Standard's rules for
// identifying an unknown type (with scriptable types allowed), plus "#!" shell scripts.
// Empty when no signature matches; plain text with no byte-order mark is not recognised.
std::optional<std::string_view> sniff_mime(std::string_view bytes);

}  // namespace capsule::assets
