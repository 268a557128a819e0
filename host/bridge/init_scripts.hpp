#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace capsule::host::bridge {

// The operating-system name the page sees.
inline constexpr std::string_view kPageOsName = "macos";

struct InitScriptParams {
  std::string_view invoke_key;
  std::string_view window_label;
  std::string_view webview_label;
  bool freeze_prototype = false;
  std::string_view pattern = "brownfield";
  // The registered plugins' page scripts, in registration order.
  std::span<const std::string> component_scripts;
};

// Every script a main-frame document of the web view runs before the page's
// own, in order: the message transport (window.ipc), bootstrap, invoke,
// metadata, the init bundle, then the component scripts.
std::vector<std::string> initialization_scripts(const InitScriptParams& params);

// Page scripts of the bridge's built-in plugin groups.
std::string path_plugin_script();
std::string event_plugin_script();
std::string drag_region_script();
std::string print_script();

}  // namespace capsule::host::bridge
