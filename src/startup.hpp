#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "components/opener/system_opener.hpp"
#include "config/context.hpp"
#include "plugin_api/plugin.hpp"

namespace capsule {

// What start-up assembles. The program uses the defaults; tests replace parts.
struct StartupParts {
  config::ContextConstructor construct_context = config::make_app_context;
  // Null: the desktop's own opener.
  std::shared_ptr<components::opener::SystemOpener> system_opener;
  // Registered after the program's own plugins: commands that only tests have.
  std::vector<std::function<std::unique_ptr<plugin_api::Plugin>()>> extra_plugins;
};

// The whole start-up sequence. Never returns: the process ends with the
// application's exit status, or with 101 after a fatal error.
[[noreturn]] void run();

[[noreturn]] void run_with(const StartupParts& parts);

}  // namespace capsule
