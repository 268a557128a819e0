/*
 * Keeps the plugins in the order they were added and answers lookups by walking that list. A
 * navigation passes only if no plugin objects, and start-up ends at the first plugin that fails.
 */
#include "host/bridge/plugin_registry.hpp"

namespace capsule::host::bridge {

// `plugin` must not be null, as its name is read before it is stored.
Result<void> PluginRegistry::add(std::unique_ptr<plugin_api::Plugin> plugin) {
  if (find(plugin->name()) != nullptr) {
    return make_error("plugin " + std::string(plugin->name()) + " is already registered");
  }
  plugins_.push_back(std::move(plugin));
  return {};
}

plugin_api::Plugin* PluginRegistry::find(std::string_view name) const {
  for (const auto& plugin : plugins_) {
    if (plugin->name() == name) return plugin.get();
  }
  return nullptr;
}

std::vector<std::string> PluginRegistry::page_scripts() const {
  std::vector<std::string> scripts;
  for (const auto& plugin : plugins_) {
    if (auto script = plugin->page_script()) scripts.push_back(std::move(*script));
  }
  return scripts;
}

bool PluginRegistry::allows_navigation(const plugin_api::WebviewHandle& webview,
                                       const Url& url) const {
  // With no plugins, navigation is allowed; the first refusal ends the loop, so later plugins are
  // not asked.
  for (const auto& plugin : plugins_) {
    if (!plugin->allows_navigation(webview, url)) return false;
  }
  return true;
}

Result<void> PluginRegistry::initialise_all(plugin_api::PluginContext& context) const {
  for (const auto& plugin : plugins_) {
    // Plugins ahead of the failing one stay initialised.
    if (auto done = plugin->initialise(context); !done) {
      return make_error("plugin " + std::string(plugin->name()) +
                        " failed to initialise: " + done.error().message);
    }
  }
  return {};
}

}  // namespace capsule::host::bridge
