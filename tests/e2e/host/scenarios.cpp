#include "tests/e2e/host/scenarios.hpp"

#include <cstdlib>

#include "base/fatal.hpp"
#include "components/opener/testing/granted_context.hpp"
#include "components/opener/testing/recording_opener.hpp"
#include "config/permissions/compiled_catalogue.hpp"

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

// The opener's commands granted, and launches recorded in the file the test names.
StartupParts opener_granted() {
  const char* log = std::getenv("CAPSULE_TEST_OPENER_LOG");
  if (log == nullptr || *log == '\0') fatal("CAPSULE_TEST_OPENER_LOG is not set");
  StartupParts parts = with_context(opener::testing::opener_granted_context);
  parts.system_opener = opener::testing::make_recording_opener(log);
  return parts;
}

// Lets the test service's pages listen for, unlisten and emit events from the main
// web view, which the compiled-in set never allows.
acl::PermissionSet event_permissions() {
  auto context = acl::RemoteContext::parse("http://127.0.0.1:47615/*");
  auto main_label = Glob::compile("main");
  if (!context || !main_label) fatal("the test's grant does not parse");
  acl::PermissionTables tables;
  for (const char* command :
       {"plugin:event|listen", "plugin:event|unlisten", "plugin:event|emit"}) {
    tables.allowed[command].push_back(acl::Grant{std::nullopt, {}, {*main_label}, *context});
  }
  auto set = acl::PermissionSet::build(acl::compiled_catalogue(), std::move(tables));
  if (!set) fatal("the test's permission set is inconsistent: " + set.error().message);
  return std::move(*set);
}

config::AppContext with_event_permissions() {
  auto context = config::make_app_context();
  context.permissions = event_permissions();
  return context;
}

}  // namespace

const std::vector<Scenario>& scenarios() {
  static const std::vector<Scenario> all = {
      {"failing-context", [] { return with_context(failing_context); }},
      {"no-main-window", [] { return with_context(without_main_window); }},
      {"opener-granted", opener_granted},
      {"events-granted", [] { return with_context(with_event_permissions); }},
  };
  return all;
}

}  // namespace capsule::testing
