#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "plugin_api/plugin.hpp"

namespace capsule::host::bridge {

// The plugins in registration order. Filled on one thread at start-up, then
// only read, from any thread.
class PluginRegistry {
 public:
  // Fails when a plugin of that name is already registered.
  Result<void> add(std::unique_ptr<plugin_api::Plugin> plugin);

  plugin_api::Plugin* find(std::string_view name) const;
  // Each plugin's page script, in registration order.
  std::vector<std::string> page_scripts() const;
  bool allows_navigation(const plugin_api::WebviewHandle& webview, const Url& url) const;
  // Stops at the first plugin that fails, with its name and reason.
  Result<void> initialise_all(plugin_api::PluginContext& context) const;

 private:
  std::vector<std::unique_ptr<plugin_api::Plugin>> plugins_;
};

}  // namespace capsule::host::bridge
