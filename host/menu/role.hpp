#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/menu/shortcut.hpp"

namespace capsule::menu {

// The predefined items whose action the system carries out.
enum class Role {
  copy,
  cut,
  paste,
  select_all,
  undo,
  redo,
  minimize,
  maximize,  // "Zoom"
  fullscreen,
  hide,
  hide_others,
  show_all,
  close_window,
  quit,
  about,
  services,
  bring_all_to_front,
};

inline constexpr Role kAllRoles[] = {
    Role::copy,
    Role::cut,
    Role::paste,
    Role::select_all,
    Role::undo,
    Role::redo,
    Role::minimize,
    Role::maximize,
    Role::fullscreen,
    Role::hide,
    Role::hide_others,
    Role::show_all,
    Role::close_window,
    Role::quit,
    Role::about,
    Role::services,
    Role::bring_all_to_front,
};

// A role's default title, mnemonic markers included; for Hide, Quit and About it is
// followed by the application name.
std::string role_title(Role role, std::string_view app_name);

std::optional<Shortcut> role_shortcut(Role role);

// The AppKit action selector the item sends ("copy:"); empty for About, which opens the About
// panel, and Services, which is a submenu the system fills.
std::string_view role_system_action(Role role);

}  // namespace capsule::menu
