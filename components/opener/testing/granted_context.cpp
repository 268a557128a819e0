/*
 * Builds a permission set by hand for tests and puts it into an otherwise ordinary application
 * context. Grants for three opener commands are written straight into the permission tables, then
 * checked against the compiled-in catalogue by PermissionSet::build. The page pattern that limits
 * them comes from the origin of the context's first window. A pattern, glob or set that fails to
 * parse or build goes to fatal with its message.
 */
#include "components/opener/testing/granted_context.hpp"

#include <variant>

#include <fmt/format.h>

#include "base/fatal.hpp"
#include "config/permissions/compiled_catalogue.hpp"

namespace capsule::components::opener::testing {

namespace {

// Links grants to their scope: build fails if a grant names an id that command_scopes lacks.
constexpr std::uint64_t kOpenScope = 1;

Glob glob(std::string_view pattern) {
  auto compiled = Glob::compile(pattern);
  if (!compiled) fatal(compiled.error().message);
  return std::move(*compiled);
}

config::permissions::ScopeValue entry(const char* key, const char* pattern) {
  return config::permissions::ScopeValue::object({{key, pattern}});
}

}  // namespace

config::permissions::PermissionSet granted_permission_set(std::string_view page_pattern) {
  auto context = config::permissions::RemoteContext::parse(page_pattern);
  if (!context) {
    fatal(fmt::format("bad page pattern {}: {}", page_pattern, context.error().message));
  }
  // The web view label list stays empty, so admits_labels can pass only through the window label
  // "main".
  const auto grant = [&](std::optional<std::uint64_t> scope) {
    return config::permissions::Grant{scope, {glob("main")}, {}, *context};
  };

  config::permissions::PermissionTables tables;
  tables.allowed["plugin:opener|open_url"] = {grant(kOpenScope)};
  tables.allowed["plugin:opener|open_path"] = {grant(kOpenScope)};
  tables.allowed["plugin:opener|reveal_item_in_dir"] = {grant(kOpenScope)};
  // entry makes an object with one key, so "app" is added to this one afterwards.
  config::permissions::ScopeValue with_firefox = entry("url", "https://apps.example/*");
  with_firefox["app"] = "firefox";
  tables.command_scopes[kOpenScope].allow = {entry("url", "https://allowed.example/*"),
                                             std::move(with_firefox),
                                             entry("path", "/tmp/capsule-opener-*")};
  tables.command_scopes[kOpenScope].deny = {entry("url", "https://allowed.example/private/*")};
  tables.global_scopes["opener"].allow = {entry("url", "mailto:*")};

  auto set = config::permissions::PermissionSet::build(config::permissions::compiled_catalogue(),
                                                       std::move(tables));
  if (!set) fatal(set.error().message);
  return std::move(*set);
}

config::AppContext opener_granted_context() {
  config::AppContext context = config::make_app_context();
  // front() needs at least one window; make_app_context adds exactly one.
  const auto& start = context.config.app.windows.front().url;
  const auto* external = std::get_if<config::ExternalUrl>(&start);
  if (external == nullptr) fatal("the main window does not load an external page");
  context.permissions = granted_permission_set(external->url.origin() + "/*");
  return context;
}

}  // namespace capsule::components::opener::testing
