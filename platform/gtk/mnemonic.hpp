#pragma once

#include <string>
#include <string_view>

namespace capsule::platform::gtk {

// Menu titles mark their mnemonic with "&" ("&&" is a literal "&", a trailing
// "&" marks nothing); GTK marks it with "_", so a literal "_" is doubled.
inline std::string underscore_mnemonic(std::string_view title) {
  std::string out;
  out.reserve(title.size() + 1);
  for (std::size_t i = 0; i < title.size(); ++i) {
    const char c = title[i];
    if (c == '_') {
      out += "__";
    } else if (c != '&') {
      out += c;
    } else if (i + 1 < title.size() && title[i + 1] == '&') {
      out += '&';
      ++i;
    } else if (i + 1 < title.size()) {
      out += '_';
    }
  }
  return out;
}

}  // namespace capsule::platform::gtk
