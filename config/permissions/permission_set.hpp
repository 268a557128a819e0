#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "config/permissions/grant.hpp"
#include "config/permissions/origin.hpp"
#include "config/permissions/permission_catalogue.hpp"
#include "config/permissions/scope.hpp"

namespace capsule::config::permissions {

// Full command names as the page sends them ("plugin:opener|open_url") to their grants.
using CommandTable = std::map<std::string, std::vector<Grant>, std::less<>>;
using CommandScopeTable = std::map<std::uint64_t, ResolvedScope>;
// Keyed by plugin name; application commands use kAppScopeName.
using GlobalScopeTable = std::map<std::string, ResolvedScope, std::less<>>;

inline constexpr std::string_view kAppScopeName = "__app-acl__";

struct PermissionTables {
  CommandTable allowed{};
  CommandTable denied{};
  CommandScopeTable command_scopes{};
  GlobalScopeTable global_scopes{};
  // When set, application commands are judged like plugin commands.
  bool app_manifest = false;
};

// What pages may call. Built once at start-up and never changed; the host keeps it behind one
// mutex (PermissionGate), which is also what makes the scope caches' filling safe to share.
class PermissionSet {
 public:
  // Fails when a grant names a scope id that the command scope table lacks.
  static Result<PermissionSet> build(PermissionCatalogue catalogue, PermissionTables tables);

  PermissionSet(PermissionSet&&) noexcept = default;
  PermissionSet& operator=(PermissionSet&&) noexcept = default;
  PermissionSet(const PermissionSet&) = delete;
  PermissionSet& operator=(const PermissionSet&) = delete;

  // Copies of the grants that admit the call, or nothing: a denying grant whose context
  // matches the origin refuses it outright; otherwise the allowing grants whose context
  // matches and whose labels admit the caller.
  std::optional<std::vector<Grant>> resolve_access(std::string_view command,
                                                   std::string_view window_label,
                                                   std::string_view webview_label,
                                                   const Origin& origin) const;

  bool has_app_manifest() const { return tables_.app_manifest; }
  const PermissionCatalogue& catalogue() const { return catalogue_; }

  // The scopes of the grants that admitted a call, in grant order, each converted once per
  // scope id. Grants without a scope id contribute nothing; a scope id that the table lacks
  // (only possible for grants made elsewhere) is an error.
  template <class T>
  Result<std::vector<std::shared_ptr<const TypedScope<T>>>> command_scopes(
      const std::vector<Grant>& grants, const ScopeConverter<T>& convert) const {
    std::vector<std::shared_ptr<const TypedScope<T>>> scopes;
    for (const Grant& grant : grants) {
      if (!grant.scope_id) continue;
      const auto stored = tables_.command_scopes.find(*grant.scope_id);
      if (stored == tables_.command_scopes.end()) return unknown_scope(*grant.scope_id);
      auto scope = caches_->command.at(stored->first).get_or_convert("", stored->second, convert);
      if (!scope) return scope.error();
      scopes.push_back(std::move(*scope));
    }
    return scopes;
  }

  // The global scope of a plugin (kAppScopeName for application commands), converted once;
  // empty when the table has none for it.
  template <class T>
  Result<std::shared_ptr<const TypedScope<T>>> global_scope(
      std::string_view plugin, const ScopeConverter<T>& convert) const {
    static const ResolvedScope kNone;
    const auto found = tables_.global_scopes.find(plugin);
    const ResolvedScope& scope = found == tables_.global_scopes.end() ? kNone : found->second;
    return caches_->global.get_or_convert(plugin, scope, convert);
  }

 private:
  struct Caches {
    std::map<std::uint64_t, ScopeCache> command;
    ScopeCache global;
  };

  PermissionSet(PermissionCatalogue catalogue, PermissionTables tables);
  static Error unknown_scope(std::uint64_t scope_id);

  PermissionCatalogue catalogue_;
  PermissionTables tables_;
  std::unique_ptr<Caches> caches_;
};

}  // namespace capsule::config::permissions
