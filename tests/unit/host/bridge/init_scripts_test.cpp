/*
 * Checks the list of scripts built for a new page: their order, the values written into them, and
 * what the freeze_prototype flag changes. One parameter set is used twice, first with the flag at
 * its default and then with it on.
 */
#include "host/bridge/init_scripts.hpp"

#include <gtest/gtest.h>

namespace capsule::host::bridge {
namespace {

TEST(InitScripts, OrderValuesAndComponents) {
  const std::vector<std::string> components{"component one", "component two"};
  InitScriptParams params;
  // The quote shows that the key is escaped when it is written into the script as a string
  // literal.
  params.invoke_key = "K\"ey";
  params.window_label = "win";
  params.webview_label = "view";
  params.component_scripts = components;
  const auto scripts = initialization_scripts(params);
  // Five built-in scripts come first, then the two components in the order given. The assertion
  // stops the test here because the lines below index the list.
  ASSERT_EQ(scripts.size(), 7u);
  EXPECT_NE(scripts[0].find("window.webkit.messageHandlers.ipc;"), std::string::npos);
  EXPECT_NE(scripts[1].find("'isShell'"), std::string::npos);
  EXPECT_NE(scripts[2].find(R"(const invokeKey = "K\"ey";)"), std::string::npos);
  EXPECT_NE(scripts[2].find(R"(const osName = "macos";)"), std::string::npos);
  EXPECT_NE(scripts[2].find(R"("plugin:__SHELL_CHANNEL__|fetch")"), std::string::npos);
  EXPECT_NE(scripts[2].find("function processIpcMessage"), std::string::npos);
  EXPECT_NE(scripts[3].find(R"(currentWindow: { label: "win" })"), std::string::npos);
  EXPECT_NE(scripts[3].find(R"(currentWebview: { label: "view" })"), std::string::npos);
  EXPECT_NE(scripts[4].find(R"(deepFreeze({ pattern: "brownfield" }))"), std::string::npos);
  EXPECT_EQ(scripts[4].find("Object.freeze(Object.prototype)"), std::string::npos);
  EXPECT_EQ(scripts[5], "component one");
  EXPECT_EQ(scripts[6], "component two");
  // The key is only in the invoke script.
  for (std::size_t i = 0; i < scripts.size(); ++i) {
    // The search uses the escaped form, K\"ey, since that is how the key would appear in any
    // script holding it.
    if (i != 2) {
      EXPECT_EQ(scripts[i].find("K\\\"ey"), std::string::npos) << i;
    }
  }

  // Only the flag changes, and the freeze has to be the very start of script 4, ahead of the other
  // parts.
  params.freeze_prototype = true;
  const std::string bundle = initialization_scripts(params)[4];
  EXPECT_TRUE(bundle.starts_with("Object.freeze(Object.prototype);")) << bundle.substr(0, 80);
  // Parts in order: pattern, ipc, core, event initialisation.
  const auto pattern = bundle.find("__SHELL_PATTERN__");
  // Order is judged by where each marker first occurs in the bundle.
  const auto ipc = bundle.find("'ipc'");
  const auto core = bundle.find("'invoke'");
  const auto delivery = bundle.find("__internal_unstable_listeners_function_id__");
  EXPECT_LT(pattern, ipc);
  EXPECT_LT(ipc, core);
  EXPECT_LT(core, delivery);
}

}  // namespace
}  // namespace capsule::host::bridge
