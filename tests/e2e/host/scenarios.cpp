#include "tests/e2e/host/scenarios.hpp"

#include <memory>

#include "base/fatal.hpp"
#include "base/glob.hpp"
#include "config/permissions/compiled_catalogue.hpp"
#include "tests/e2e/host/load_plugin.hpp"

namespace capsule::testing {

namespace {

StartupParts with_context(config::ContextConstructor construct) {
  StartupParts parts;
  parts.construct_context = std::move(construct);
  return parts;
}

config::AppContext failing_context() { fatal("context constructor failed on purpose"); }

config::AppContext without_main_window() {
  auto context = config::make_app_context();
  context.config.app.windows.front().label = "other";
  return context;
}

// The event commands and the load plugin's, granted to the main web view of the test service.
config::AppContext load_context() {
  auto page = acl::RemoteContext::parse("http://127.0.0.1:47615/*");
  auto main = Glob::compile("main");
  if (!page || !main) fatal("the load grants do not parse");
  acl::PermissionTables tables;
  for (const char* command :
       {"plugin:event|listen", "plugin:event|unlisten", "plugin:event|emit", "plugin:event|emit_to",
        "plugin:load|probe", "plugin:load|hits", "plugin:load|stream", "plugin:load|leftovers",
        "plugin:load|storm"}) {
    tables.allowed[command] = {acl::Grant{std::nullopt, {}, {*main}, *page}};
  }
  auto permissions = acl::PermissionSet::build(acl::compiled_catalogue(), std::move(tables));
  if (!permissions) {
    fatal("the load permission set is inconsistent: " + permissions.error().message);
  }
  auto context = config::make_app_context();
  context.permissions = std::move(*permissions);
  return context;
}

StartupParts load_parts() {
  StartupParts parts = with_context(load_context);
  parts.extra_plugins.push_back([] { return std::make_unique<LoadPlugin>(); });
  return parts;
}

}  // namespace

const std::vector<Scenario>& scenarios() {
  static const std::vector<Scenario> all = {
      {"failing-context", [] { return with_context(failing_context); }},
      {"no-main-window", [] { return with_context(without_main_window); }},
      {"load", load_parts},
  };
  return all;
}

}  // namespace capsule::testing
