#pragma once

#include <string>
#include <string_view>

#include "config/permissions/permission_catalogue.hpp"

namespace capsule::config::permissions {

// The permissions and default groups of the built-in components and the opener component.
PermissionCatalogue compiled_catalogue();

// "set_title" names the permissions "allow-set-title" and "deny-set-title".
std::string permission_name(std::string_view command);

}  // namespace capsule::config::permissions
