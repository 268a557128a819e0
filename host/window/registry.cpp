#include "host/window/registry.hpp"

namespace capsule::host {

bool Registry::has_webview(const std::string& label) const {
  std::lock_guard lock(webviews_mutex_);
  return webviews_.contains(label);
}

bool Registry::has_window(const std::string& label) const {
  std::lock_guard lock(windows_mutex_);
  return windows_.contains(label);
}

void Registry::add_window(std::shared_ptr<WindowRecord> window) {
  std::lock_guard lock(windows_mutex_);
  windows_[window->label] = std::move(window);
}

void Registry::add_webview(std::shared_ptr<WebviewRecord> webview,
                           const std::string& window_label) {
  {
    std::lock_guard lock(association_mutex_);
    window_of_webview_[webview->label] = window_label;
  }
  std::lock_guard lock(webviews_mutex_);
  webviews_[webview->label] = std::move(webview);
}

std::shared_ptr<WindowRecord> Registry::window(const std::string& label) const {
  std::lock_guard lock(windows_mutex_);
  auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : it->second;
}

std::shared_ptr<WebviewRecord> Registry::webview(const std::string& label) const {
  std::lock_guard lock(webviews_mutex_);
  auto it = webviews_.find(label);
  return it == webviews_.end() ? nullptr : it->second;
}

std::optional<std::string> Registry::window_of(const std::string& webview_label) const {
  std::lock_guard lock(association_mutex_);
  auto it = window_of_webview_.find(webview_label);
  if (it == window_of_webview_.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> Registry::webviews_of(const std::string& window_label) const {
  std::vector<std::string> labels;
  std::lock_guard lock(association_mutex_);
  for (const auto& [webview, window] : window_of_webview_) {
    if (window == window_label) labels.push_back(webview);
  }
  return labels;
}

std::vector<std::shared_ptr<WebviewRecord>> Registry::all_webviews() const {
  std::vector<std::shared_ptr<WebviewRecord>> all;
  std::lock_guard lock(webviews_mutex_);
  for (const auto& [label, record] : webviews_) all.push_back(record);
  return all;
}

std::vector<std::shared_ptr<WindowRecord>> Registry::all_windows() const {
  std::vector<std::shared_ptr<WindowRecord>> all;
  std::lock_guard lock(windows_mutex_);
  for (const auto& [label, record] : windows_) all.push_back(record);
  return all;
}

std::size_t Registry::remove_window(const std::string& label) {
  for (const std::string& webview : webviews_of(label)) {
    {
      std::lock_guard lock(webviews_mutex_);
      webviews_.erase(webview);
    }
    std::lock_guard lock(association_mutex_);
    window_of_webview_.erase(webview);
  }
  std::lock_guard lock(windows_mutex_);
  windows_.erase(label);
  return windows_.size();
}

}  // namespace capsule::host
