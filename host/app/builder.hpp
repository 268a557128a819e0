#pragma once

#include <memory>
#include <variant>
#include <vector>

#include "base/result.hpp"
#include "config/context.hpp"
#include "host/app/app.hpp"
#include "plugin_api/plugin.hpp"

namespace capsule::host {

// Assembles the application: the shell's defaults, the program's setup hook,
// then the context.
class Builder {
 public:
  // Plugins are registered in the order they are added, before the built-in ones.
  Builder& plugin(std::unique_ptr<plugin_api::Plugin> plugin);
  Builder& setup(SetupHook hook);

  // On the main thread: creates the platform's application and makes it the only copy
  // running, installs the default menu, registers the plugins and the built-in command groups
  // and initialises them. Gives the other copy instead when one runs already (it was asked to
  // come to the front). Fails when the toolkit cannot start, the data folder cannot be locked
  // or a plugin cannot be set up.
  using Built = std::variant<std::unique_ptr<App>, platform::OtherCopy>;
  Result<Built> build(config::AppContext context);

 private:
  std::vector<std::unique_ptr<plugin_api::Plugin>> plugins_;
  SetupHook setup_;
};

}  // namespace capsule::host
