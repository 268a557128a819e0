/*
 * Requires the webview labelled "main" to sit alone in its window, then posts the title change to
 * the application. Broken requirements end in `fatal`, not in the returned result.
 */
#include "src/setup_hook.hpp"

#include <fmt/format.h>

#include "base/fatal.hpp"

namespace capsule {

namespace {
constexpr const char* kMainLabel = "main";
}  // namespace

Result<void> set_main_window_title(host::App& app) {
  const host::Registry& registry = app.registry();
  if (!registry.webview(kMainLabel)) fatal(fmt::format("webview `{}` not found", kMainLabel));
  const auto window_label = registry.window_of(kMainLabel);
  auto window = window_label ? registry.window(*window_label) : nullptr;
  if (!window || registry.webviews_of(*window_label) != std::vector<std::string>{kMainLabel}) {
    fatal(fmt::format("the window of webview `{}` must hold that webview alone", kMainLabel));
  }
  const std::string title = app.context().config.product_name.value_or("");
  // Window and title are captured by value because the task may run after this function returns.
  app.post([window, title] { window->window->set_title(title); });
  return {};
}

}  // namespace capsule
