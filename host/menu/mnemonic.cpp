#include "host/menu/mnemonic.hpp"

namespace capsule::menu {
namespace {

// Walks the title, handing each literal character and each mnemonic marker to the sink.
template <class Literal, class Marker>
void scan_markers(std::string_view title, Literal&& literal, Marker&& marker) {
  for (std::size_t i = 0; i < title.size(); ++i) {
    if (title[i] != '&') {
      literal(title[i]);
    } else if (i + 1 < title.size() && title[i + 1] == '&') {
      literal('&');
      ++i;
    } else if (i + 1 < title.size()) {
      marker();
    }
  }
}

}  // namespace

std::string display_title(std::string_view title_with_markers) {
  std::string out;
  out.reserve(title_with_markers.size());
  scan_markers(
      title_with_markers, [&](char c) { out += c; }, [] {});
  return out;
}

std::string underscore_mnemonic_label(std::string_view title_with_markers) {
  std::string out;
  out.reserve(title_with_markers.size() + 1);
  scan_markers(
      title_with_markers,
      [&](char c) {
        if (c == '_') out += '_';
        out += c;
      },
      [&] { out += '_'; });
  return out;
}

std::string escape_mnemonic_markers(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '&') out += '&';
    out += c;
  }
  return out;
}

}  // namespace capsule::menu
