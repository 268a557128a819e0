#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/menu/about_data.hpp"
#include "host/menu/role.hpp"
#include "host/menu/shortcut.hpp"

namespace capsule::menu {

inline constexpr std::string_view kWindowMenuId = "__shell_window_menu__";
inline constexpr std::string_view kHelpMenuId = "__shell_help_menu__";

// A predefined item of one role, or a separator. The title keeps its mnemonic markers: show it
// through display_title(); toolkits turn the markers into their own mnemonic syntax.
struct MenuItem {
  std::optional<Role> role;  // absent for a separator
  std::string title;
  std::optional<Shortcut> shortcut;
  std::optional<AboutData> about;  // only on an About item, and optional there too

  static MenuItem separator() { return {}; }
  // The role's default title, with `app_name` where the role names the application, and the
  // role's shortcut.
  static MenuItem predefined(Role role, std::string_view app_name);
  static MenuItem about_item(std::string_view app_name, std::optional<AboutData> about);

  bool is_separator() const { return !role.has_value(); }

  friend bool operator==(const MenuItem&, const MenuItem&) = default;
};

struct Submenu {
  std::string title;  // with mnemonic markers, like item titles
  bool enabled = true;
  std::optional<std::string> identifier;
  std::vector<MenuItem> items;

  friend bool operator==(const Submenu&, const Submenu&) = default;
};

// Plain data: it may be built on any thread. Only the native objects rendered from it belong to
// the main thread.
struct Menu {
  std::vector<Submenu> submenus;

  friend bool operator==(const Menu&, const Menu&) = default;
};

// Index of the first submenu carrying `identifier`, if any.
std::optional<std::size_t> find_submenu(const Menu& menu, std::string_view identifier);

// The submenus the install step registers with the system; a missing one is absent.
struct SystemMenus {
  std::optional<std::size_t> windows_menu;
  std::optional<std::size_t> help_menu;

  friend bool operator==(const SystemMenus&, const SystemMenus&) = default;
};

SystemMenus find_system_menus(const Menu& menu);

}  // namespace capsule::menu
