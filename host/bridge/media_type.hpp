#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace capsule::host::bridge {

// The lower-case "type/subtype" of a media type (parameters are not checked),
// or nothing when the text is not a media type.
std::optional<std::string> media_type_essence(std::string_view text);

}  // namespace capsule::host::bridge
