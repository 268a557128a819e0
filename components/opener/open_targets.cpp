/*
 * Builds the URIs that are passed to the desktop. target_uri sorts a target by its first
 * characters: absolute paths go through file_uri, texts with a scheme pass unchanged, and the rest
 * is refused. containing_folders serves the fallback for revealing items.
 */
#include "components/opener/open_targets.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace capsule::components::opener {

namespace {

namespace fs = std::filesystem;

bool is_alpha(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool is_unreserved(unsigned char c) {
  return is_alpha(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
}

// A scheme, then ":" (RFC 3986): what every serialised URL starts with.
bool has_scheme(std::string_view target) {
  const std::size_t colon = target.find(':');
  // An absent or leading colon ends the test before any character is examined. "mailto:x" passes
  // with its colon at 6, while "a/b:c" fails below on the "/".
  if (colon == std::string_view::npos || colon == 0 || !is_alpha(target.front())) return false;
  return std::all_of(target.begin(), target.begin() + static_cast<std::ptrdiff_t>(colon),
                     [](char c) {
                       const auto byte = static_cast<unsigned char>(c);
                       return is_alpha(byte) || (byte >= '0' && byte <= '9') || byte == '+' ||
                              byte == '-' || byte == '.';
                     });
}

}  // namespace

Result<std::string> target_uri(std::string_view target) {
  // Must come first, since front() below needs a non-empty target.
  if (target.empty()) return make_error("nothing to open");
  if (target.front() == '-') {
    return make_error(fmt::format("refusing to open {}: it reads as an option", target));
  }
  if (target.find('\0') != std::string_view::npos) {
    return make_error(fmt::format("refusing to open {}: it contains a NUL character", target));
  }
  if (target.front() == '/') return file_uri(fs::path(target));
  if (!has_scheme(target)) {
    return make_error(
        fmt::format("refusing to open {}: it is neither a URL nor an absolute path", target));
  }
  return std::string(target);
}

std::string file_uri(const fs::path& absolute) {
  std::string uri = "file://";
  for (const char byte : absolute.native()) {
    // As an unsigned value, byte 0xE4 is 228 even where char is signed, and is written as "%E4"; a
    // space becomes "%20".
    const auto c = static_cast<unsigned char>(byte);
    if (is_unreserved(c) || c == '/') {
      uri += byte;
    } else {
      uri += fmt::format("%{:02X}", c);
    }
  }
  return uri;
}

std::vector<fs::path> containing_folders(const std::vector<fs::path>& items) {
  std::vector<fs::path> folders;
  for (const fs::path& item : items) {
    fs::path folder = item.parent_path();
    // Items /a/x, /b/y and /a/z give /a, then /b.
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
      folders.push_back(std::move(folder));
    }
  }
  return folders;
}

}  // namespace capsule::components::opener
