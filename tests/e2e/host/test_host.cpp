// The real start-up sequence with a context of the test's choosing, named by
// the first argument. Unlike the application, this host may read its
// arguments and environment.
#include <cstdio>
#include <string_view>

#include "tests/e2e/host/scenarios.hpp"

int main(int argc, char** argv) {
  const std::string_view name = argc > 1 ? argv[1] : "";
  for (const capsule::testing::Scenario& scenario : capsule::testing::scenarios()) {
    if (scenario.name == name) capsule::run_with(scenario.parts());
  }
  std::fprintf(stderr, "unknown scenario `%.*s`\n", static_cast<int>(name.size()), name.data());
  return 2;
}
