#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/menu/role.hpp"
#include "platform/menu.hpp"

namespace capsule::menu {

inline constexpr std::string_view kWindowMenuId = "__shell_window_menu__";
inline constexpr std::string_view kHelpMenuId = "__shell_help_menu__";

// A predefined item, a custom one or a separator. The title keeps its mnemonic markers: show
// it through display_title().
using platform::MenuItem;

// The role's default title in the catalogue's language, with `app_name` where the role names the
// application, and the role's shortcut.
MenuItem predefined_item(Role role, std::string_view app_name, const messages::Catalogue& words);
MenuItem about_item(std::string_view app_name, std::optional<AboutData> about,
                    const messages::Catalogue& words);

struct Submenu {
  std::string title;  // with mnemonic markers, like item titles
  bool enabled = true;
  std::optional<std::string> identifier;
  std::vector<MenuItem> items;
};

// Plain data: it may be built on any thread. Only the native objects rendered from it belong to
// the main thread.
struct Menu {
  std::vector<Submenu> submenus;
};

// Index of the first submenu carrying `identifier`, if any.
std::optional<std::size_t> find_submenu(const Menu& menu, std::string_view identifier);

// The submenus the system fills; a missing one is absent.
struct SystemMenus {
  std::optional<std::size_t> windows_menu;
  std::optional<std::size_t> help_menu;

  friend bool operator==(const SystemMenus&, const SystemMenus&) = default;
};

SystemMenus find_system_menus(const Menu& menu);

// The menu as the application installs it: the submenus the system fills named by position
// instead of by identifier.
platform::Menu platform_menu(const Menu& menu);

}  // namespace capsule::menu
