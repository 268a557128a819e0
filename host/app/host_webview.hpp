#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "host/window/registry.hpp"
#include "plugin_api/webview_handle.hpp"

namespace capsule::host {

// The bridge's view of one web view. It may outlive the web view: then scripts
// are refused.
class HostWebview final : public bridge::WebviewHandle {
 public:
  using Post = std::function<void(std::function<void()>)>;

  HostWebview(std::string label, const Registry& registry, Post post,
              std::vector<std::string> schemes);

  // Set once the record exists; the handle never keeps the web view alive.
  void attach(const std::shared_ptr<WebviewRecord>& record);

  std::string label() const override { return label_; }
  std::string window_label() const override;
  // Main thread only, like the web view it reads.
  std::string current_url() const override;
  std::vector<std::string> custom_schemes() const override { return schemes_; }
  Result<void> evaluate_script(std::string script) override;
  Result<void> evaluate_script_now(std::string script) override;

 private:
  const std::string label_;
  const Registry& registry_;
  const Post post_;
  const std::vector<std::string> schemes_;
  mutable std::mutex record_mutex_;
  std::weak_ptr<WebviewRecord> record_;
};

// The live web views by label, for the bridge.
class WebviewDirectory final : public bridge::WebviewDirectory {
 public:
  explicit WebviewDirectory(const Registry& registry) : registry_(registry) {}

  std::shared_ptr<bridge::WebviewHandle> find(const std::string& label) const override;

 private:
  const Registry& registry_;
};

}  // namespace capsule::host
