/*
 * In-memory doubles for a web view and for the directory that finds web views by label. A test
 * adds a web view to the directory and keeps the returned pointer; code under test gets the same
 * object through find(), and the test then reads back the scripts it was given.
 */
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "plugin_api/webview_handle.hpp"

namespace capsule::plugin_api::fakes {

// Records the scripts it is asked to evaluate; `gone` makes evaluation fail
// as it does for a closed web view.
class FakeWebview final : public WebviewHandle {
 public:
  // The one url fills both of the frame's first two fields; set_main_frame() replaces the frame
  // when a test needs them to differ.
  explicit FakeWebview(std::string label = "main", std::string window = "main",
                       std::string url = "https://capsule.example/")
      : label_(std::move(label)), window_(std::move(window)), frame_{url, url, false} {}

  std::string label() const override { return label_; }
  std::string window_label() const override { return window_; }
  MainFrame main_frame() const override { return frame_; }
  std::vector<std::string> custom_schemes() const override { return {"shell", "ipc"}; }

  Result<void> evaluate_script(std::string script) override {
    std::lock_guard lock(mutex_);
    if (gone_) return make_error("the web view is gone");
    scripts_.push_back(std::move(script));
    return {};
  }

  // Returns a copy made under the lock, so the caller can go through it while more scripts arrive.
  std::vector<std::string> scripts() const {
    std::lock_guard lock(mutex_);
    return scripts_;
  }
  void set_gone() {
    std::lock_guard lock(mutex_);
    gone_ = true;
  }
  void set_main_frame(MainFrame frame) { frame_ = std::move(frame); }

 private:
  std::string label_;
  std::string window_;
  MainFrame frame_;
  // Guards scripts_ and gone_; mutable so that the const scripts() can lock it.
  mutable std::mutex mutex_;
  std::vector<std::string> scripts_;
  bool gone_ = false;
};

class FakeDirectory final : public WebviewDirectory {
 public:
  // The directory and the caller share ownership. Adding a label again replaces the entry, while
  // earlier holders keep the old web view.
  std::shared_ptr<FakeWebview> add(std::string label, std::string window) {
    auto webview = std::make_shared<FakeWebview>(label, std::move(window));
    webviews_[label] = webview;
    return webview;
  }

  // An unknown label gives a null pointer.
  std::shared_ptr<WebviewHandle> find(const std::string& label) const override {
    const auto found = webviews_.find(label);
    return found == webviews_.end() ? nullptr : found->second;
  }

 private:
  std::map<std::string, std::shared_ptr<FakeWebview>> webviews_;
};

}  // namespace capsule::plugin_api::fakes
