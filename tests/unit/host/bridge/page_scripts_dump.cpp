// Prints the bridge's page scripts, filled in as the host fills them, as one
// JSON object for page_scripts_test.mjs. Argument "freeze" sets the
// freeze-prototype flag.
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "host/bridge/channel.hpp"
#include "host/bridge/events.hpp"
#include "host/bridge/init_scripts.hpp"
#include "host/bridge/reply.hpp"

using namespace capsule::host::bridge;

int main(int argc, char** argv) {
  // Only the exact word "freeze" sets the flag. With another argument, or none, the program runs
  // on with the flag off and reports no error.
  const bool freeze = argc > 1 && std::string_view(argv[1]) == "freeze";
  const std::vector<std::string> components{path_plugin_script(), event_plugin_script(),
                                            drag_region_script(), print_script()};
  InitScriptParams params;
  params.invoke_key = "Key.Of-Twenty:Chars!";
  params.window_label = "main-window";
  params.webview_label = "main";
  params.freeze_prototype = freeze;
  params.component_scripts = components;

  // Large enough for JSON.parse, with every character the literal must escape.
  nlohmann::json large = nlohmann::json::array();
  while (large.dump().size() <= 10240) large.push_back("it's a \\ \"quote\"\n\u2028");

  const nlohmann::json out{
      {"init", initialization_scripts(params)},
      {"listen", listen_script("shell://resize", 5, R"({"kind":"Window","label":"main"})", 77)},
      {"listen_proto", listen_script("__proto__", 6, R"({"kind":"Any"})", 78)},
      {"deliver", delivery_script("shell://resize", R"({"width":3})", {5, 9})},
      {"holds_resize", holds_listeners_script("shell://resize", {4, 5})},
      {"holds_other_ids", holds_listeners_script("shell://resize", {4, 6})},
      {"holds_proto", holds_listeners_script("__proto__", {6})},
      {"channel_json",
       inline_message_script(77, 0, capsule::plugin_api::ResponseBody::json_text(R"({"a":1})"))},
      {"channel_raw",
       inline_message_script(77, 1,
                             capsule::plugin_api::ResponseBody::raw(std::string("\x01\xff", 2)))},
      {"channel_queued_raw",
       queued_message_script(77, 2, capsule::plugin_api::ResponseBody::Kind::raw, 4)},
      {"channel_end", channel_end_script(77, 3)},
      {"reply_large", fallback_reply_script(capsule::plugin_api::ok_response(large), 77, 78)},
      {"large", large},
  };
  // dump() builds the whole text before puts writes it, and throws if a script is not valid UTF-8,
  // so the output is one complete object or nothing.
  std::puts(out.dump().c_str());
  return 0;
}
