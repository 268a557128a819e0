// The real start-up sequence with a context of the test's choosing, named by
// the first argument.
#include <cstdio>
#include <string_view>

#include "base/fatal.hpp"
#include "src/startup.hpp"

namespace {

capsule::config::AppContext failing_context() { capsule::fatal("context constructor failed on purpose"); }

capsule::config::AppContext without_main_window() {
  auto context = capsule::config::make_app_context();
  context.config.app.windows.front().label = "other";
  return context;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view scenario = argc > 1 ? argv[1] : "";
  if (scenario == "failing-context") capsule::run_with(failing_context);
  if (scenario == "no-main-window") capsule::run_with(without_main_window);
  std::fprintf(stderr, "unknown scenario\n");
  return 2;
}
