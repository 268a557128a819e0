/*
 * Holds the catalogue and the grant tables, and answers whether a command may run for a given
 * window, web view and origin. Instances come from build, which first checks that every scope id
 * used by a grant exists. Access is then resolved with denials ahead of allowances, and the result
 * carries the grants that admitted the call.
 */
#include "config/permissions/permission_set.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace capsule::config::permissions {

PermissionSet::PermissionSet(PermissionCatalogue catalogue, PermissionTables tables)
    : catalogue_(std::move(catalogue)),
      tables_(std::move(tables)),
      caches_(std::make_unique<Caches>()) {
  // Makes one cache entry per command scope up front. It reads the member tables_, as the
  // parameter has been moved from by now.
  for (const auto& entry : tables_.command_scopes) caches_->command.try_emplace(entry.first);
}

Error PermissionSet::unknown_scope(std::uint64_t scope_id) {
  return make_error(fmt::format("scope id {} has no scope", scope_id));
}

Result<PermissionSet> PermissionSet::build(PermissionCatalogue catalogue, PermissionTables tables) {
  for (const CommandTable* table : {&tables.allowed, &tables.denied}) {
    for (const auto& [command, grants] : *table) {
      for (const Grant& grant : grants) {
        // A grant without a scope id passes; one with id 7 needs an entry 7 in command_scopes,
        // whether it allows or denies.
        if (grant.scope_id && !tables.command_scopes.contains(*grant.scope_id)) {
          return make_error(fmt::format("a grant for `{}`: {}", command,
                                        unknown_scope(*grant.scope_id).message));
        }
      }
    }
  }
  return PermissionSet(std::move(catalogue), std::move(tables));
}

std::optional<std::vector<Grant>> PermissionSet::resolve_access(std::string_view command,
                                                                std::string_view window_label,
                                                                std::string_view webview_label,
                                                                const Origin& origin) const {
  if (const auto denied = tables_.denied.find(command); denied != tables_.denied.end()) {
    // Denials look at the origin only, not at labels: a denied grant written for one window
    // refuses the command in all windows on matching pages.
    const bool refused = std::any_of(
        denied->second.begin(), denied->second.end(),
        [&](const Grant& grant) { return context_matches(grant.context, origin); });
    if (refused) return std::nullopt;
  }
  const auto allowed = tables_.allowed.find(command);
  if (allowed == tables_.allowed.end()) return std::nullopt;
  std::vector<Grant> admitted;
  for (const Grant& grant : allowed->second) {
    if (context_matches(grant.context, origin) &&
        grant.admits_labels(window_label, webview_label)) {
      admitted.push_back(grant);
    }
  }
  // An empty list becomes no value, so a returned list holds at least one grant.
  if (admitted.empty()) return std::nullopt;
  return admitted;
}

}  // namespace capsule::config::permissions
