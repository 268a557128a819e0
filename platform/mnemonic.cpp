/*
 * Turns titles marked with "&" into plain text or a toolkit's own syntax, and escapes text for use
 * in titles. One scanner does all the reading of markers, so display, conversion and lookup agree
 * on pairs and a trailing "&".
 */
#include "platform/mnemonic.hpp"

namespace capsule::platform {
namespace {

// Hands each character of the title as shown to `visit`, with whether a marker marks it.
template <class Visit>
void scan_title(std::string_view title, Visit&& visit) {
  for (std::size_t i = 0; i < title.size(); ++i) {
    if (title[i] != '&') {
      visit(title[i], false);
    } else if (i + 1 < title.size()) {
      // Steps past the marker, so in "&&&File" the first two give an unmarked "&" and the third
      // marks F.
      ++i;
      visit(title[i], title[i] != '&');
    }
  }
}

}  // namespace

std::string display_title(std::string_view title) {
  std::string out;
  out.reserve(title.size());
  scan_title(title, [&](char c, bool) { out += c; });
  return out;
}

std::string with_mnemonic_marker(std::string_view title, char marker) {
  std::string out;
  out.reserve(title.size() + 1);
  scan_title(title, [&](char c, bool marked) {
    if (marked) out += marker;
    // With "_" as marker, "&Save_as" becomes "_Save__as".
    if (c == marker) out += c;
    out += c;
  });
  return out;
}

std::optional<char> marked_character(std::string_view title) {
  std::optional<char> first;
  scan_title(title, [&](char c, bool marked) {
    if (marked && !first) first = c;
  });
  return first;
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

}  // namespace capsule::platform
