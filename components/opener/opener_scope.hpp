#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/glob.hpp"
#include "base/result.hpp"
#include "config/permissions/permission_catalogue.hpp"
#include "config/permissions/scope.hpp"

namespace capsule::components::opener {

enum class TargetKind { url, path };

// One scope value of the opener: {"url": glob} or {"path": glob}, with an optional
// "app": glob naming the applications the target may be opened with.
struct ScopeEntry {
  TargetKind kind;
  Glob pattern;
  std::optional<Glob> app;
};

using OpenerScope = config::permissions::TypedScope<ScopeEntry>;
using OpenerScopes = std::vector<std::shared_ptr<const OpenerScope>>;

Result<ScopeEntry> read_scope_entry(const config::permissions::ScopeValue& value);

// What a call asks to open: a serialised URL or an absolute path, and the application.
struct OpenTarget {
  TargetKind kind;
  std::string text;
  std::optional<std::string> app;
};

// Allowed when an allow entry of some scope admits the target and no deny entry of any scope
// matches it. An allow entry admits opening with an application only when its "app" pattern
// names it; a deny entry without "app" refuses the target however it would be opened.
Result<void> check_scopes(const OpenerScopes& scopes, const OpenTarget& target);

}  // namespace capsule::components::opener
