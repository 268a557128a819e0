#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace capsule::assets {

// Decodes one complete brotli stream (RFC 7932). Empty when the stream is corrupt, truncated
// or followed by stray bytes.
std::optional<std::string> brotli_decompress(std::string_view stream);

}  // namespace capsule::assets
