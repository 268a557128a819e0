#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/window/bridged_web_view.hpp"
#include "host/window/resource_table.hpp"
#include "platform/window.hpp"
#include "plugin_api/webview_handle.hpp"

namespace capsule::host {

struct WindowRecord {
  std::string label;
  std::unique_ptr<platform::Window> window;  // main thread only
  ResourceTable resources;
};

// The application's windows and web views by label; a web view names the window that holds
// it. Each table has its own mutex; the native objects may only be used on the main thread.
// It is also the bridge's directory of live web views.
class Registry final : public plugin_api::WebviewDirectory {
 public:
  bool has_webview(const std::string& label) const;
  bool has_window(const std::string& label) const;

  void add_window(std::shared_ptr<WindowRecord> window);
  void add_webview(std::shared_ptr<BridgedWebView> webview);

  std::shared_ptr<WindowRecord> window(const std::string& label) const;
  std::shared_ptr<BridgedWebView> webview(const std::string& label) const;
  std::shared_ptr<plugin_api::WebviewHandle> find(const std::string& label) const override;

  // The label of the window that holds the web view.
  std::optional<std::string> window_of(const std::string& webview_label) const;
  std::vector<std::string> webviews_of(const std::string& window_label) const;

  std::vector<std::shared_ptr<BridgedWebView>> all_webviews() const;
  std::vector<std::shared_ptr<WindowRecord>> all_windows() const;

  // Main thread. Closes the web views of the window and removes them and the window; returns
  // how many windows remain.
  std::size_t remove_window(const std::string& label);

 private:
  mutable std::mutex windows_mutex_;
  std::map<std::string, std::shared_ptr<WindowRecord>> windows_;
  mutable std::mutex webviews_mutex_;
  std::map<std::string, std::shared_ptr<BridgedWebView>> webviews_;
};

}  // namespace capsule::host
