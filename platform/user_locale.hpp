#pragma once

#include <string>
#include <vector>

#include "messages/catalogue.hpp"

namespace capsule::platform {

// The user's languages for messages, most preferred first, as locale names ("zh_CN.UTF-8",
// "zh_CN", "zh", "C"): on Linux from LANGUAGE, LC_ALL, LC_MESSAGES and LANG; on macOS from the
// user's preferred languages.
std::vector<std::string> user_language_names();

// The host's texts in the user's language, chosen once, at the first call.
inline const messages::Catalogue& user_messages() {
  static const messages::Catalogue& catalogue =
      messages::Catalogue::of(messages::language_for(user_language_names()));
  return catalogue;
}

}  // namespace capsule::platform
