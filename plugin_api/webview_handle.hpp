#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/result.hpp"

namespace capsule::bridge {

// What the bridge needs of one web view. The host implements it; a handle may
// outlive its web view, and then evaluate_script fails.
class WebviewHandle {
 public:
  virtual ~WebviewHandle() = default;

  virtual std::string label() const = 0;
  // Label of the window that holds the web view, read under the host's
  // window-association lock.
  virtual std::string window_label() const = 0;
  // The web view's current URI; stands in for the sending frame's URL on the
  // script-message transport.
  virtual std::string current_url() const = 0;
  // Schemes registered on this web view ("shell", "ipc").
  virtual std::vector<std::string> custom_schemes() const = 0;
  // Queues `script` for evaluation in the main frame. Callable from any thread;
  // fails when the web view is gone.
  virtual Result<void> evaluate_script(std::string script) = 0;
  // Evaluates `script` without waiting for the loop's next turn. Only on the loop
  // thread, inside the web view's own callback (a script message), where the web
  // view is alive.
  virtual Result<void> evaluate_script_now(std::string script) {
    return evaluate_script(std::move(script));
  }
};

// The host's live web views, for event emission. Callable from any thread.
class WebviewDirectory {
 public:
  virtual ~WebviewDirectory() = default;

  // Null when no live web view has the label.
  virtual std::shared_ptr<WebviewHandle> find(const std::string& label) const = 0;
};

}  // namespace capsule::bridge
