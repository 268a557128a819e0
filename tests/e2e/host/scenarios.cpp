#include "tests/e2e/host/scenarios.hpp"

#include "base/fatal.hpp"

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

}  // namespace

const std::vector<Scenario>& scenarios() {
  static const std::vector<Scenario> all = {
      {"failing-context", [] { return with_context(failing_context); }},
      {"no-main-window", [] { return with_context(without_main_window); }},
  };
  return all;
}

}  // namespace capsule::testing
