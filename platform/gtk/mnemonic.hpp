#pragma once

#include <string>
#include <string_view>

namespace capsule::platform::gtk {

// Menu titles mark their mnemonic with "&" ("&&" is a literal "&"); GTK marks
// it with "_", so a literal "_" must be doubled.
inline std::string underscore_mnemonic(std::string_view title) {
  std::string out;
  out.reserve(title.size() + 2);
  for (std::size_t i = 0; i < title.size(); ++i) {
    const char c = title[i];
    if (c == '&') {
      if (i + 1 < title.size() && title[i + 1] == '&') {
        out += '&';
        ++i;
      } else {
        out += '_';
      }
    } else if (c == '_') {
      out += "__";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace capsule::platform::gtk
