/*
 * Gives the bridge a handle on one web view through a weak reference to its record. attach fills
 * that reference in; the script and URL methods copy it under record_mutex_ and use the copy after
 * unlocking, so the view is not called with the mutex held. Before attach, or once the record is
 * gone, scripts are refused and the URL is empty.
 */
#include "host/app/host_webview.hpp"

#include <fmt/format.h>

namespace capsule::host {

HostWebview::HostWebview(std::string label, const Registry& registry, Post post,
                         std::vector<std::string> schemes)
    : label_(std::move(label)),
      registry_(registry),
      post_(std::move(post)),
      schemes_(std::move(schemes)) {}

void HostWebview::attach(const std::shared_ptr<WebviewRecord>& record) {
  std::lock_guard lock(record_mutex_);
  record_ = record;
}

std::string HostWebview::window_label() const { return registry_.window_of(label_).value_or(""); }

std::string HostWebview::current_url() const {
  std::shared_ptr<WebviewRecord> record;
  {
    std::lock_guard lock(record_mutex_);
    record = record_.lock();
  }
  return record ? record->view->url() : "";
}

Result<void> HostWebview::evaluate_script(std::string script) {
  std::weak_ptr<WebviewRecord> target;
  {
    std::lock_guard lock(record_mutex_);
    target = record_;
  }
  if (target.expired()) return make_error(fmt::format("webview `{}` is gone", label_));
  // The record can go between the check above and the moment this task runs, so the task holds it
  // weakly and locks it again; a script that comes too late is dropped.
  post_([target = std::move(target), script = std::move(script)] {
    if (auto record = target.lock()) record->view->evaluate_script(script);
  });
  return {};
}

Result<void> HostWebview::evaluate_script_now(std::string script) {
  std::shared_ptr<WebviewRecord> record;
  {
    std::lock_guard lock(record_mutex_);
    record = record_.lock();
  }
  if (!record) return make_error(fmt::format("webview `{}` is gone", label_));
  record->view->evaluate_script(script);
  return {};
}

std::shared_ptr<bridge::WebviewHandle> WebviewDirectory::find(const std::string& label) const {
  auto record = registry_.webview(label);
  return record ? record->handle : nullptr;
}

}  // namespace capsule::host
