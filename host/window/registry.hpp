#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/app/resource_table.hpp"
#include "platform/web_view.hpp"
#include "platform/window.hpp"

namespace capsule::bridge {
class WebviewHandle;
}  // namespace capsule::bridge

namespace capsule::host {

struct WebviewRecord {
  std::string label;
  std::unique_ptr<platform::WebView> view;  // main thread only
  std::shared_ptr<bridge::WebviewHandle> handle;
  ResourceTable resources;
};

struct WindowRecord {
  std::string label;
  std::unique_ptr<platform::Window> window;  // main thread only
  ResourceTable resources;
};

// The application's windows and web views by label, and which window holds
// which web view. Each table has its own mutex; the records' native objects
// may only be used on the main thread.
class Registry {
 public:
  bool has_webview(const std::string& label) const;
  bool has_window(const std::string& label) const;

  void add_window(std::shared_ptr<WindowRecord> window);
  void add_webview(std::shared_ptr<WebviewRecord> webview, const std::string& window_label);

  std::shared_ptr<WindowRecord> window(const std::string& label) const;
  std::shared_ptr<WebviewRecord> webview(const std::string& label) const;

  // The label of the window that holds the web view, read under the association lock.
  std::optional<std::string> window_of(const std::string& webview_label) const;
  std::vector<std::string> webviews_of(const std::string& window_label) const;

  std::vector<std::shared_ptr<WebviewRecord>> all_webviews() const;
  std::vector<std::shared_ptr<WindowRecord>> all_windows() const;

  // Removes the window and the web views it holds; returns how many windows remain.
  std::size_t remove_window(const std::string& label);

 private:
  mutable std::mutex windows_mutex_;
  std::map<std::string, std::shared_ptr<WindowRecord>> windows_;
  mutable std::mutex webviews_mutex_;
  std::map<std::string, std::shared_ptr<WebviewRecord>> webviews_;
  mutable std::mutex association_mutex_;
  std::map<std::string, std::string> window_of_webview_;
};

}  // namespace capsule::host
