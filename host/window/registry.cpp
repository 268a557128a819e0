/*
 * Keeps windows and web views in two maps by label, each behind its own mutex. No method holds
 * both mutexes at once, so there is no lock order to keep. Lookups hand out shared pointers, which
 * stay valid after an entry is removed, though the web view behind one may be closed by then. The
 * mutexes are not recursive: a method that calls another one here must not hold the lock that one
 * takes.
 */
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
  // std::move is only a cast, so the label is still read before the pointer is taken. A record
  // already under this label is replaced.
  windows_[window->label] = std::move(window);
}

void Registry::add_webview(std::shared_ptr<BridgedWebView> webview) {
  std::lock_guard lock(webviews_mutex_);
  webviews_[webview->label()] = std::move(webview);
}

std::shared_ptr<WindowRecord> Registry::window(const std::string& label) const {
  std::lock_guard lock(windows_mutex_);
  auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : it->second;
}

std::shared_ptr<BridgedWebView> Registry::webview(const std::string& label) const {
  std::lock_guard lock(webviews_mutex_);
  auto it = webviews_.find(label);
  return it == webviews_.end() ? nullptr : it->second;
}

std::shared_ptr<plugin_api::WebviewHandle> Registry::find(const std::string& label) const {
  return webview(label);
}

std::optional<std::string> Registry::window_of(const std::string& webview_label) const {
  auto found = webview(webview_label);
  if (!found) return std::nullopt;
  // Read without the lock: `found` keeps the web view alive, and its window label is const.
  return found->window_label();
}

std::vector<std::string> Registry::webviews_of(const std::string& window_label) const {
  std::vector<std::string> labels;
  std::lock_guard lock(webviews_mutex_);
  for (const auto& [label, webview] : webviews_) {
    if (webview->window_label() == window_label) labels.push_back(label);
  }
  return labels;
}

// Returns a copy, so the caller can walk it without the lock while entries come and go.
std::vector<std::shared_ptr<BridgedWebView>> Registry::all_webviews() const {
  std::vector<std::shared_ptr<BridgedWebView>> all;
  std::lock_guard lock(webviews_mutex_);
  for (const auto& [label, webview] : webviews_) all.push_back(webview);
  return all;
}

std::vector<std::shared_ptr<WindowRecord>> Registry::all_windows() const {
  std::vector<std::shared_ptr<WindowRecord>> all;
  std::lock_guard lock(windows_mutex_);
  for (const auto& [label, record] : windows_) all.push_back(record);
  return all;
}

std::size_t Registry::remove_window(const std::string& label) {
  // Web views go first, since they must let go of their native views before the window is
  // destroyed. The loop runs over a copy of the labels, as it erases from the map.
  for (const std::string& webview_label : webviews_of(label)) {
    std::shared_ptr<BridgedWebView> removed;
    {
      std::lock_guard lock(webviews_mutex_);
      auto it = webviews_.find(webview_label);
      // The entry may have gone since the labels were copied, when the lock was free.
      if (it == webviews_.end()) continue;
      removed = std::move(it->second);
      webviews_.erase(it);
    }
    // Done outside the lock: close() destroys the native view, and anything that calls back into
    // the registry meanwhile would deadlock.
    removed->close();
  }
  // Declared outside the locked block so that, if this is the last reference, the record is
  // destroyed after the mutex is released.
  std::shared_ptr<WindowRecord> window;
  std::size_t remaining = 0;
  {
    std::lock_guard lock(windows_mutex_);
    auto it = windows_.find(label);
    if (it != windows_.end()) {
      window = std::move(it->second);
      windows_.erase(it);
    }
    // Counted under the same lock as the removal. An unknown label leaves the count as it was.
    remaining = windows_.size();
  }
  return remaining;
}

}  // namespace capsule::host
