#pragma once

#include <string_view>

#include "config/context.hpp"
#include "config/permissions/permission_set.hpp"

namespace capsule::components::opener::testing {

// Grants open_url, open_path and reveal_item_in_dir to the window "main" on remote pages that
// match `page_pattern` (a URL pattern). open_url and open_path share a command scope:
//   allow url "https://allowed.example/*", url "https://apps.example/*" with app "firefox",
//         path "/tmp/capsule-opener-*"
//   deny  url "https://allowed.example/private/*"
// and the opener's global scope allows url "mailto:*".
config::permissions::PermissionSet granted_permission_set(std::string_view page_pattern);

// The compiled-in context with that permission set for the main window's page.
config::AppContext opener_granted_context();

}  // namespace capsule::components::opener::testing
