/*
 * Lists the user's locale names in order of preference, as GLib derives them from the environment.
 */
#include "platform/user_locale.hpp"

#include "platform/gtk/compat.hpp"

namespace capsule::platform {

std::vector<std::string> user_language_names() {
  std::vector<std::string> names;
  for (const gchar* const* name = g_get_language_names(); *name != nullptr; ++name) {
    names.emplace_back(*name);
  }
  return names;
}

}  // namespace capsule::platform
