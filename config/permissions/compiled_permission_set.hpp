#pragma once

#include "config/permissions/permission_set.hpp"

namespace capsule::config::permissions {

// The program's permission set: the compiled-in catalogue and no grant at all, so every
// command that is judged is refused.
PermissionSet compiled_permission_set();

}  // namespace capsule::config::permissions
