#include "host/menu/menu.hpp"

namespace capsule::menu {

MenuItem MenuItem::predefined(Role role, std::string_view app_name) {
  return MenuItem{role, role_title(role, app_name), role_shortcut(role), std::nullopt};
}

MenuItem MenuItem::about_item(std::string_view app_name, std::optional<AboutData> about) {
  MenuItem item = predefined(Role::about, app_name);
  item.about = std::move(about);
  return item;
}

std::optional<std::size_t> find_submenu(const Menu& menu, std::string_view identifier) {
  for (std::size_t i = 0; i < menu.submenus.size(); ++i) {
    if (menu.submenus[i].identifier == identifier) return i;
  }
  return std::nullopt;
}

SystemMenus find_system_menus(const Menu& menu) {
  return {find_submenu(menu, kWindowMenuId), find_submenu(menu, kHelpMenuId)};
}

}  // namespace capsule::menu
