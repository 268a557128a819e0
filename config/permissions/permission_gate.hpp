#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "config/permissions/permission_set.hpp"

namespace capsule::config::permissions {

struct AccessDecision {
  std::optional<std::vector<Grant>> grants;
  bool app_manifest = false;
};

// Owns the permission set behind its one mutex. That mutex is always taken before the lock of
// a web view's window association, never the other way round.
class PermissionGate {
 public:
  explicit PermissionGate(PermissionSet set) : set_(std::move(set)) {}

  // Under the mutex: reads the calling web view's window label through `window_label` (which
  // takes and releases the window association's lock itself), resolves access, then reads the
  // application-manifest flag.
  AccessDecision decide(std::string_view command,
                        const std::function<std::string()>& window_label,
                        std::string_view webview_label, const Origin& origin) const {
    const std::lock_guard lock(mutex_);
    const std::string window = window_label();
    AccessDecision decision;
    decision.grants = set_.resolve_access(command, window, webview_label, origin);
    decision.app_manifest = set_.has_app_manifest();
    return decision;
  }

  // Runs `read` on the set under the mutex; scope arguments are read this way.
  template <class Read>
  std::invoke_result_t<Read, const PermissionSet&> with_set(Read&& read) const {
    const std::lock_guard lock(mutex_);
    return std::forward<Read>(read)(set_);
  }

 private:
  mutable std::mutex mutex_;
  PermissionSet set_;
};

}  // namespace capsule::config::permissions
