/*
 * Picks a content type from two sources: a signature in the bytes and, when that settles nothing,
 * the table of extensions. The returned views refer to string literals, so they outlive both
 * arguments.
 */
#include "assets/mime.hpp"

#include "assets/sniff.hpp"

namespace capsule::assets {

namespace {

struct ExtensionType {
  std::string_view extension;
  std::string_view mime;
};

// Keys have no dot and are compared exactly, so "APP.JS" finds no entry and gets kDefaultType.
constexpr ExtensionType kExtensionTypes[] = {
    {"css", "text/css"},
    {"less", "text/css"},
    {"sass", "text/css"},
    {"styl", "text/css"},
    {"csv", "text/csv"},
    {"html", "text/html"},
    {"ico", "image/vnd.microsoft.icon"},
    {"js", "text/javascript"},
    {"mjs", "text/javascript"},
    {"json", "application/json"},
    {"jsonld", "application/ld+json"},
    {"mp4", "video/mp4"},
    {"bin", "application/octet-stream"},
    {"rtf", "application/rtf"},
    {"svg", "image/svg+xml"},
    {"txt", "text/plain"},
};

constexpr std::string_view kDefaultType = "text/html";

}  // namespace

std::string_view mime_for_extension(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return kDefaultType;
  // "app.min.js" yields "js"; a path ending in "." yields an empty extension, which is unknown.
  const std::string_view extension = path.substr(dot + 1);
  for (const auto& [known, mime] : kExtensionTypes) {
    if (extension == known) return mime;
  }
  return kDefaultType;
}

std::string_view choose_mime(std::string_view bytes, std::string_view path) {
  if (!path.ends_with(".svg")) {
    const auto sniffed = sniff_mime(bytes);
    // A byte-order mark shows only that this is text, so "app.js" starting with one still becomes
    // "text/javascript".
    if (sniffed && *sniffed != "text/plain") return *sniffed;
  }
  return mime_for_extension(path);
}

}  // namespace capsule::assets
