/*
 * Builds the set from the compiled-in catalogue and empty tables; a failed build goes to fatal, so
 * callers need not handle an error.
 */
#include "config/permissions/compiled_permission_set.hpp"

#include "base/fatal.hpp"
#include "config/permissions/compiled_catalogue.hpp"

namespace capsule::config::permissions {

PermissionSet compiled_permission_set() {
  auto set = PermissionSet::build(compiled_catalogue(), PermissionTables{});
  if (!set) fatal("the compiled-in permission set is inconsistent: " + set.error().message);
  return std::move(*set);
}

}  // namespace capsule::config::permissions
