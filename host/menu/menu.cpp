#include "host/menu/menu.hpp"

namespace capsule::menu {

MenuItem predefined_item(Role role, std::string_view app_name, const messages::Catalogue& words) {
  MenuItem item;
  item.role = role;
  item.title = role_title(role, app_name, words);
  item.shortcut = role_shortcut(role);
  return item;
}

MenuItem about_item(std::string_view app_name, std::optional<AboutData> about,
                    const messages::Catalogue& words) {
  MenuItem item = predefined_item(Role::about, app_name, words);
  item.about = std::move(about);
  return item;
}

std::optional<std::size_t> find_submenu(const Menu& menu, std::string_view identifier) {
  for (std::size_t i = 0; i < menu.submenus.size(); ++i) {
    // An absent identifier compares unequal to any text, even an empty one.
    if (menu.submenus[i].identifier == identifier) return i;
  }
  return std::nullopt;
}

SystemMenus find_system_menus(const Menu& menu) {
  return {find_submenu(menu, kWindowMenuId), find_submenu(menu, kHelpMenuId)};
}

platform::Menu platform_menu(const Menu& menu) {
  platform::Menu installed;
  for (const Submenu& submenu : menu.submenus) {
    // Submenus are copied in order and none is skipped, so positions found in `menu` below hold in
    // `installed` too.
    installed.submenus.push_back({submenu.title, submenu.enabled, submenu.items});
  }
  const SystemMenus system = find_system_menus(menu);
  installed.window_menu = system.windows_menu;
  installed.help_menu = system.help_menu;
  return installed;
}

}  // namespace capsule::menu
