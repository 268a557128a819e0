/*
 * Looks for an exact match in a fixed list, then in the host's, without folding case: "https"
 * passes at once, "HTTPS" only if the host lists it so.
 */
#include "platform/gtk/shown_schemes.hpp"

#include <algorithm>
#include <array>

namespace capsule::platform::gtk {

namespace {

constexpr std::array<std::string_view, 9> kEngineSchemes = {
    "about", "blob",     "data",    "file", "http", "https", "javascript",
    "resource", "webkit-pdfjs-viewer"};

}  // namespace

bool frame_can_show(std::string_view scheme, std::span<const std::string> host_schemes) {
  return std::find(kEngineSchemes.begin(), kEngineSchemes.end(), scheme) != kEngineSchemes.end() ||
         std::find(host_schemes.begin(), host_schemes.end(), scheme) != host_schemes.end();
}

}  // namespace capsule::platform::gtk
