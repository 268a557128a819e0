#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "host/bridge/bridge.hpp"
#include "host/window/resource_table.hpp"
#include "platform/web_view.hpp"
#include "platform/window.hpp"
#include "plugin_api/webview_handle.hpp"

namespace capsule::host {

// One web view of the application: the platform's view, which only the main thread touches,
// and the bridge's handle on it, which any thread may hold. The handle may outlive the view:
// once the view is closed, scripts are refused.
class BridgedWebView final : public plugin_api::WebviewHandle,
                             public std::enable_shared_from_this<BridgedWebView> {
 public:
  // Main thread. Creates the platform's view in `window`, a window of `window_label`, and wires
  // the ipc scheme, the ipc message handler and the navigation check to `bridge`, which must
  // outlive the view.
  static Result<std::shared_ptr<BridgedWebView>> create(std::string label, std::string window_label,
                                                        platform::Window& window,
                                                        platform::WebViewOptions options,
                                                        const bridge::Bridge& bridge);

  std::string label() const override { return label_; }
  // A web view stays in the window it was made in.
  std::string window_label() const override { return window_label_; }
  plugin_api::MainFrame main_frame() const override;
  std::vector<std::string> custom_schemes() const override { return schemes_; }
  Result<void> evaluate_script(std::string script) override;

  // Main thread: the platform's view; null once closed.
  platform::WebView* view() const { return view_.get(); }
  // Main thread: lets go of the platform's view, before the window that holds it goes.
  void close();

  // What the page holds by id; released at exit.
  ResourceTable& resources() { return resources_; }

 private:
  BridgedWebView(std::string label, std::string window_label, std::vector<std::string> schemes);

  const std::string label_;
  const std::string window_label_;
  const std::vector<std::string> schemes_;
  std::unique_ptr<platform::WebView> view_;  // main thread only
  std::atomic<bool> closed_{false};
  // Evaluations posted to the main thread and not yet run there.
  std::atomic<std::size_t> queued_{0};
  ResourceTable resources_;
};

}  // namespace capsule::host
