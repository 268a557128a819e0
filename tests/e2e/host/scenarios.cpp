#include "tests/e2e/host/scenarios.hpp"

#include <cstdlib>
#include <initializer_list>
#include <memory>

#include "base/fatal.hpp"
#include "base/glob.hpp"
#include "base/url.hpp"
#include "components/opener/testing/granted_context.hpp"
#include "components/opener/testing/recording_opener.hpp"
#include "config/permissions/compiled_catalogue.hpp"
#include "tests/e2e/host/key_plugin.hpp"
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

// The compiled-in context, its service at the test service's address over https.
config::AppContext service_over_https() {
  auto url = parse_url("https://127.0.0.1:47615/");
  if (!url) fatal("the test's service address does not parse");
  auto context = config::make_app_context();
  context.config.app.windows.front().url = config::ExternalUrl{std::move(*url)};
  return context;
}

// The compiled-in context with a second window, labelled "second", beside the main one.
config::AppContext two_windows() {
  auto context = config::make_app_context();
  auto second = context.config.app.windows.front();
  second.label = "second";
  context.config.app.windows.push_back(std::move(second));
  return context;
}

// The compiled-in context, with `commands` granted to the test service's pages in the main
// web view, which the compiled-in set never allows.
config::AppContext granted_to_the_test_service(std::initializer_list<const char*> commands) {
  auto page = config::permissions::RemoteContext::parse("http://127.0.0.1:47615/*");
  auto main = Glob::compile("main");
  if (!page || !main) fatal("the test's grant does not parse");
  config::permissions::PermissionTables tables;
  for (const char* command : commands) {
    tables.allowed[command] = {config::permissions::Grant{std::nullopt, {}, {*main}, *page}};
  }
  auto permissions = config::permissions::PermissionSet::build(
      config::permissions::compiled_catalogue(), std::move(tables));
  if (!permissions) {
    fatal("the test's permission set is inconsistent: " + permissions.error().message);
  }
  auto context = config::make_app_context();
  context.permissions = std::move(*permissions);
  return context;
}

// The opener's commands granted, and launches recorded in the file the test names.
StartupParts opener_granted() {
  const char* log = std::getenv("CAPSULE_TEST_OPENER_LOG");
  if (log == nullptr || *log == '\0') fatal("CAPSULE_TEST_OPENER_LOG is not set");
  StartupParts parts = with_context(components::opener::testing::opener_granted_context);
  parts.system_opener = components::opener::testing::make_recording_opener(log);
  return parts;
}

config::AppContext events_granted() {
  return granted_to_the_test_service(
      {"plugin:event|listen", "plugin:event|unlisten", "plugin:event|emit"});
}

// The event commands and the load plugin's, for the load tests.
StartupParts load_parts() {
  StartupParts parts = with_context([] {
    return granted_to_the_test_service(
        {"plugin:event|listen", "plugin:event|unlisten", "plugin:event|emit",
         "plugin:event|emit_to", "plugin:load|probe", "plugin:load|hits", "plugin:load|stream",
         "plugin:load|leftovers", "plugin:load|storm"});
  });
  parts.extra_plugins.push_back([] { return std::make_unique<LoadPlugin>(); });
  return parts;
}

// The compiled-in context, and the page may ask for its own invoke key.
StartupParts own_key_parts() {
  StartupParts parts = with_context([] { return granted_to_the_test_service({"plugin:key|own"}); });
  parts.extra_plugins.push_back([] { return std::make_unique<KeyPlugin>(); });
  return parts;
}

}  // namespace

const std::vector<Scenario>& scenarios() {
  static const std::vector<Scenario> all = {
      {"failing-context", [] { return with_context(failing_context); }},
      {"no-main-window", [] { return with_context(without_main_window); }},
      {"service-over-https", [] { return with_context(service_over_https); }},
      {"two-windows", [] { return with_context(two_windows); }},
      {"opener-granted", opener_granted},
      // The same grants, opening through the desktop.
      {"opener-desktop",
       [] { return with_context(components::opener::testing::opener_granted_context); }},
      {"events-granted", [] { return with_context(events_granted); }},
      {"load", load_parts},
      {"own-key", own_key_parts},
  };
  return all;
}

}  // namespace capsule::testing
