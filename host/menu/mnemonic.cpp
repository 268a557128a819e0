#include "host/menu/mnemonic.hpp"

namespace capsule::menu {
namespace {

// Walks the title, handing each literal character to the sink; markers are dropped.
template <class Literal>
void scan_markers(std::string_view title, Literal&& literal) {
  for (std::size_t i = 0; i < title.size(); ++i) {
    if (title[i] != '&') {
      literal(title[i]);
    } else if (i + 1 < title.size() && title[i + 1] == '&') {
      literal('&');
      ++i;
    }
  }
}

}  // namespace

std::string display_title(std::string_view title_with_markers) {
  std::string out;
  out.reserve(title_with_markers.size());
  scan_markers(title_with_markers, [&](char c) { out += c; });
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
