#include "host/bridge/init_scripts.hpp"

#include "bootstrap_js.hpp"
#include "core_js.hpp"
#include "drag_region_js.hpp"
#include "event_init_js.hpp"
#include "event_js.hpp"
#include "freeze_prototype_js.hpp"
#include "host/bridge/channel.hpp"
#include "host/bridge/json_value.hpp"
#include "host/bridge/script_template.hpp"
#include "invoke_js.hpp"
#include "ipc_js.hpp"
#include "message_transport_js.hpp"
#include "metadata_js.hpp"
#include "path_js.hpp"
#include "pattern_js.hpp"
#include "print_js.hpp"
#include "serialize_js.hpp"

namespace capsule::bridge {

namespace {

std::string init_bundle(const InitScriptParams& params, std::string_view os_name) {
  std::string bundle;
  if (params.freeze_prototype) bundle.append(embedded::freeze_prototype_js);
  const std::string pattern = "{ pattern: " + json_value::quote(params.pattern) + " }";
  bundle.append(fill_template(embedded::pattern_js, {{"pattern", pattern}}));
  bundle.append(embedded::ipc_js);
  bundle.append(fill_template(embedded::core_js, {{"os_name", os_name}}));
  bundle.append(embedded::event_init_js);
  return with_source_url(bundle, "bridge/init-bundle.js");
}

}  // namespace

std::vector<std::string> initialization_scripts(const InitScriptParams& params) {
  const std::string os_name = json_value::quote(kPageOsName);
  std::vector<std::string> scripts;
  scripts.reserve(5 + params.component_scripts.size());
  scripts.push_back(with_source_url(embedded::message_transport_js, "bridge/message-transport.js"));
  scripts.push_back(with_source_url(embedded::bootstrap_js, "bridge/bootstrap.js"));
  const std::string key = json_value::quote(params.invoke_key);
  const std::string fetch_command = json_value::quote(kChannelFetchCommand);
  scripts.push_back(with_source_url(
      fill_template(embedded::invoke_js, {{"invoke_key", key},
                                          {"os_name", os_name},
                                          {"fetch_channel_data_command", fetch_command},
                                          {"serializer", embedded::serialize_js}}),
      "bridge/invoke.js"));
  const std::string window_label = json_value::quote(params.window_label);
  const std::string webview_label = json_value::quote(params.webview_label);
  scripts.push_back(with_source_url(
      fill_template(embedded::metadata_js,
                    {{"window_label", window_label}, {"webview_label", webview_label}}),
      "bridge/metadata.js"));
  scripts.push_back(init_bundle(params, os_name));
  scripts.insert(scripts.end(), params.component_scripts.begin(), params.component_scripts.end());
  return scripts;
}

std::string path_plugin_script() { return with_source_url(embedded::path_js, "bridge/path.js"); }

std::string event_plugin_script() { return with_source_url(embedded::event_js, "bridge/event.js"); }

std::string drag_region_script() {
  return with_source_url(embedded::drag_region_js, "bridge/drag-region.js");
}

std::string print_script() { return with_source_url(embedded::print_js, "bridge/print.js"); }

}  // namespace capsule::bridge
