/*
 * Reads the opener's scope entries from configuration values and decides whether a target may be
 * opened. read_scope_entry turns one map into a typed entry with compiled globs, and check_scopes
 * tests a target against such entries from all the scopes it is given. The two helpers admits and
 * refuses treat a missing application differently, so that a gap in an allow entry narrows it and
 * a gap in a deny entry widens it.
 */
#include "components/opener/opener_scope.hpp"

#include <fmt/format.h>

namespace capsule::components::opener {

namespace {

std::string dump(const config::permissions::ScopeValue& value) {
  // Invalid UTF-8 is replaced here, as the default handler would throw while an error message is
  // being built.
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Error bad_entry(const config::permissions::ScopeValue& value, std::string_view reason) {
  return make_error(fmt::format("invalid opener scope entry {}: {}", dump(value), reason));
}

bool matches(const ScopeEntry& entry, const OpenTarget& target) {
  return entry.kind == target.kind && entry.pattern.matches(target.text);
}

bool admits(const ScopeEntry& allow, const OpenTarget& target) {
  if (!matches(allow, target)) return false;
  // With an allow entry that has no app, a call without an application passes and one naming
  // "firefox" does not.
  return !target.app || (allow.app && allow.app->matches(*target.app));
}

bool refuses(const ScopeEntry& deny, const OpenTarget& target) {
  if (!matches(deny, target)) return false;
  // A deny entry with an app applies only to calls that name a matching application.
  return !deny.app || (target.app && deny.app->matches(*target.app));
}

}  // namespace

Result<ScopeEntry> read_scope_entry(const config::permissions::ScopeValue& value) {
  if (!value.is_object()) return bad_entry(value, "expected a map");
  std::optional<TargetKind> kind;
  const config::permissions::ScopeValue* pattern = nullptr;
  const config::permissions::ScopeValue* app = nullptr;
  for (const auto& [key, member] : value.items()) {
    if (key == "url" || key == "path") {
      if (kind) return bad_entry(value, "expected only one of `url` and `path`");
      kind = key == "url" ? TargetKind::url : TargetKind::path;
      // Set together with kind, so the check for a missing kind below also guarantees that pattern
      // is not null.
      pattern = &member;
    } else if (key == "app") {
      app = &member;
    } else {
      return bad_entry(value, fmt::format("unknown key `{}`", key));
    }
  }
  if (!kind) return bad_entry(value, "expected a `url` or a `path`");

  const auto compile = [&](const config::permissions::ScopeValue& text) -> Result<Glob> {
    if (!text.is_string()) return bad_entry(value, "patterns must be texts");
    auto glob = Glob::compile(text.get<std::string>());
    if (!glob) return bad_entry(value, glob.error().message);
    return glob;
  };
  auto target = compile(*pattern);
  if (!target) return target.error();
  ScopeEntry entry{*kind, std::move(*target), std::nullopt};
  if (app != nullptr) {
    auto app_glob = compile(*app);
    if (!app_glob) return app_glob.error();
    entry.app = std::move(*app_glob);
  }
  return entry;
}

Result<void> check_scopes(const OpenerScopes& scopes, const OpenTarget& target) {
  bool denied = false;
  bool allowed = false;
  // Every scope is consulted before deciding, so a deny entry in the last one still overrides an
  // allow entry in the first. With no scopes at all, allowed stays false and the target is
  // refused.
  for (const auto& scope : scopes) {
    for (const ScopeEntry& entry : scope->deny) denied = denied || refuses(entry, target);
    for (const ScopeEntry& entry : scope->allow) allowed = allowed || admits(entry, target);
  }
  if (allowed && !denied) return {};
  const char* noun = target.kind == TargetKind::url ? "URL" : "path";
  if (target.app) {
    return make_error(fmt::format("opening {} {} with {} is not allowed by the opener scope", noun,
                                  target.text, *target.app));
  }
  return make_error(
      fmt::format("opening {} {} is not allowed by the opener scope", noun, target.text));
}

}  // namespace capsule::components::opener
