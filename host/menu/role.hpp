#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/menu.hpp"

namespace capsule::menu {

// The model's plain types are the platform's: the backends receive them as they are.
using platform::AboutData;
using platform::AboutIcon;
using platform::kAllRoles;
using platform::Key;
using platform::Modifiers;
using platform::Role;
using platform::Shortcut;

// A role's default title, mnemonic markers included; for Hide, Quit and About it is
// followed by the application name.
std::string role_title(Role role, std::string_view app_name);

std::optional<Shortcut> role_shortcut(Role role);

}  // namespace capsule::menu
