#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/result.hpp"

namespace capsule::plugin_api {

// The web view's main frame as the host last saw it. The engine's active URL names the next
// page as soon as a load starts, while the old document still runs.
struct MainFrame {
  // The URL the running document was committed with; empty before the first commit.
  std::string committed_url;
  std::string active_url;
  // A main-frame load has started and not yet committed.
  bool load_pending = false;
};

// What the bridge needs of one web view. The host implements it; a handle may
// outlive its web view, and then evaluate_script fails.
class WebviewHandle {
 public:
  virtual ~WebviewHandle() = default;

  virtual std::string label() const = 0;
  // Label of the window that holds the web view.
  virtual std::string window_label() const = 0;
  // Tells who sends on the script-message transport. Main thread only.
  virtual MainFrame main_frame() const = 0;
  // Schemes registered on this web view ("shell", "ipc").
  virtual std::vector<std::string> custom_schemes() const = 0;
  // Evaluates `script` in the main frame, in call order for this web view: at once
  // when called on the main thread with no script waiting before it, else on a later
  // turn of the main thread. Callable from any thread; fails when the web view is gone.
  virtual Result<void> evaluate_script(std::string script) = 0;
};

// The host's live web views, for event emission. Callable from any thread.
class WebviewDirectory {
 public:
  virtual ~WebviewDirectory() = default;

  // Null when no live web view has the label.
  virtual std::shared_ptr<WebviewHandle> find(const std::string& label) const = 0;
};

}  // namespace capsule::plugin_api
