/*
 * Looks a submenu up by a linear scan; one without an identifier matches nothing, not even an
 * empty string.
 */
#include "platform/menu.hpp"

namespace capsule::platform {

std::optional<std::size_t> find_submenu(const Menu& menu, std::string_view identifier) {
  for (std::size_t i = 0; i < menu.submenus.size(); ++i) {
    if (menu.submenus[i].identifier == identifier) return i;
  }
  return std::nullopt;
}

}  // namespace capsule::platform
