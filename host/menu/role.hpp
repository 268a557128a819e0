#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "messages/catalogue.hpp"
#include "platform/menu.hpp"

namespace capsule::host::menu {

// The model's plain types are the platform's: the backends receive them as they are.
using platform::AboutData;
using platform::AboutIcon;
using platform::kAllRoles;
using platform::Key;
using platform::kHelpMenuId;
using platform::kWindowMenuId;
using platform::Menu;
using platform::MenuItem;
using platform::Modifiers;
using platform::Role;
using platform::Shortcut;
using platform::Submenu;

// A role's default title in the catalogue's language, mnemonic markers included; the Hide, Quit
// and About titles name the application, and are trimmed when `app_name` is empty.
std::string role_title(Role role, std::string_view app_name, const messages::Catalogue& words);

std::optional<Shortcut> role_shortcut(Role role);

}  // namespace capsule::host::menu
