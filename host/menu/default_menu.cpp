#include "host/menu/default_menu.hpp"

#include <string>
#include <utility>

#include "host/menu/role.hpp"
#include "platform/mnemonic.hpp"

namespace capsule::host::menu {
namespace {

// The role's default title in the catalogue's language, with `app_name` where the role names the
// application, and the role's shortcut.
MenuItem predefined_item(Role role, std::string_view app_name, const messages::Catalogue& words) {
  MenuItem item;
  item.role = role;
  item.title = role_title(role, app_name, words);
  item.shortcut = role_shortcut(role);
  return item;
}

AboutData about_data(const PackageInfoView& package, const BundleInfoView& bundle) {
  AboutData about;
  about.name = std::string(package.name);
  about.version = std::string(package.version);
  if (bundle.copyright) about.copyright = std::string(*bundle.copyright);
  if (bundle.publisher) about.authors = std::vector<std::string>{std::string(*bundle.publisher)};
  return about;
}

MenuItem about_item(std::string_view app_name, AboutData about, const messages::Catalogue& words) {
  MenuItem item = predefined_item(Role::about, app_name, words);
  item.about = std::move(about);
  return item;
}

// Without an identifier the field stays absent, and find_submenu then never matches this submenu.
Submenu submenu(std::string title, std::vector<MenuItem> items,
                std::optional<std::string_view> identifier = std::nullopt) {
  Submenu s;
  s.title = std::move(title);
  if (identifier) s.identifier = std::string(*identifier);
  s.items = std::move(items);
  return s;
}

}  // namespace

Menu default_menu(const PackageInfoView& package, std::string_view system_app_name,
                  const BundleInfoView& bundle, const messages::Catalogue& words) {
  using messages::Message;
  const auto item = [&](Role role) { return predefined_item(role, system_app_name, words); };
  const auto title = [&](Message message) { return std::string(words.text(message)); };
  const MenuItem separator = MenuItem::separator();

  Menu menu;
  // The package name is the application menu's title as it stands, not a marker text.
  menu.submenus.push_back(
      submenu(platform::escape_mnemonic_markers(package.name),
              {
                  about_item(system_app_name, about_data(package, bundle), words),
                  separator,
                  item(Role::services),
                  separator,
                  item(Role::hide),
                  item(Role::hide_others),
                  separator,
                  item(Role::quit),
              }));
  menu.submenus.push_back(submenu(title(Message::menu_file), {item(Role::close_window)}));
  menu.submenus.push_back(submenu(title(Message::menu_edit), {
                                              item(Role::undo),
                                              item(Role::redo),
                                              separator,
                                              item(Role::cut),
                                              item(Role::copy),
                                              item(Role::paste),
                                              item(Role::select_all),
                                          }));
  menu.submenus.push_back(submenu(title(Message::menu_view), {item(Role::fullscreen)}));
  menu.submenus.push_back(submenu(title(Message::menu_window),
                                  {
                                      item(Role::minimize),
                                      item(Role::maximize),
                                      separator,
                                      item(Role::close_window),
                                  },
                                  kWindowMenuId));
  menu.submenus.push_back(submenu(title(Message::menu_help), {}, kHelpMenuId));
  return menu;
}

}  // namespace capsule::host::menu
