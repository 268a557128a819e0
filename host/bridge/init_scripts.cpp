/*
 * Assembles the JavaScript for a web view's documents by filling embedded templates with values
 * for that web view. Labels, the invoke key and other text values are quoted as JSON strings
 * first, so a quotation mark inside one cannot end its literal early. The built-in scripts are
 * passed through with_source_url under their file names, and the list returned by
 * initialization_scripts is in running order.
 */
#include "host/bridge/init_scripts.hpp"

#include "base/script_template.hpp"
#include "bootstrap_js.hpp"
#include "drag_region_js.hpp"
#include "event_js.hpp"
#include "host/bridge/channel.hpp"
#include "init_bundle_js.hpp"
#include "invoke_js.hpp"
#include "message_transport_js.hpp"
#include "metadata_js.hpp"
#include "path_js.hpp"
#include "plugin_api/json_value.hpp"
#include "print_js.hpp"
#include "serialize_js.hpp"

namespace capsule::host::bridge {

namespace {

// Page scripts are named by their files in the tree.
std::string source_url(std::string_view file) { return "host/bridge/scripts/" + std::string(file); }

// os_name arrives already quoted from the caller, and only the pattern is quoted here. The default
// pattern gives { pattern: "brownfield" }.
std::string init_bundle(const InitScriptParams& params, std::string_view os_name) {
  const std::string pattern = "{ pattern: " + plugin_api::json_value::quote(params.pattern) + " }";
  // Freezing is opt-in because a frozen Object.prototype refuses additions and changes from
  // scripts that run later.
  const std::string_view freeze = params.freeze_prototype ? "Object.freeze(Object.prototype)" : "";
  return with_source_url(
      fill_template(embedded::init_bundle_js,
                    {{"freeze_prototype", freeze}, {"pattern", pattern}, {"os_name", os_name}}),
      source_url("init_bundle.js"));
}

}  // namespace

std::vector<std::string> initialization_scripts(const InitScriptParams& params) {
  const std::string os_name = plugin_api::json_value::quote(kPageOsName);
  std::vector<std::string> scripts;
  // The 5 stands for the transport, bootstrap, invoke, metadata and init bundle scripts; a wrong
  // count would only cost an allocation or some spare room.
  scripts.reserve(5 + params.component_scripts.size());
  scripts.push_back(
      with_source_url(embedded::message_transport_js, source_url("message_transport.js")));
  scripts.push_back(with_source_url(embedded::bootstrap_js, source_url("bootstrap.js")));
  const std::string key = plugin_api::json_value::quote(params.invoke_key);
  const std::string fetch_command = plugin_api::json_value::quote(kChannelFetchCommand);
  // The serializer is JavaScript source pasted into the invoke script, so unlike the other three
  // values it is not quoted and does not appear as an entry of its own.
  scripts.push_back(with_source_url(
      fill_template(embedded::invoke_js, {{"invoke_key", key},
                                          {"os_name", os_name},
                                          {"fetch_channel_data_command", fetch_command},
                                          {"serializer", embedded::serialize_js}}),
      source_url("invoke.js")));
  const std::string window_label = plugin_api::json_value::quote(params.window_label);
  const std::string webview_label = plugin_api::json_value::quote(params.webview_label);
  scripts.push_back(with_source_url(
      fill_template(embedded::metadata_js,
                    {{"window_label", window_label}, {"webview_label", webview_label}}),
      source_url("metadata.js")));
  scripts.push_back(init_bundle(params, os_name));
  // Component scripts go in unchanged after the built-in ones, so they may use what those set up.
  // They get no source URL here.
  scripts.insert(scripts.end(), params.component_scripts.begin(), params.component_scripts.end());
  return scripts;
}

// This and the three functions below take no parameters, so their text is the same for every web
// view.
std::string path_plugin_script() {
  return with_source_url(embedded::path_js, source_url("path.js"));
}

std::string event_plugin_script() {
  return with_source_url(embedded::event_js, source_url("event.js"));
}

std::string drag_region_script() {
  return with_source_url(embedded::drag_region_js, source_url("drag_region.js"));
}

std::string print_script() { return with_source_url(embedded::print_js, source_url("print.js")); }

}  // namespace capsule::host::bridge
