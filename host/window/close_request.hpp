#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/bridge/listener_registry.hpp"

namespace capsule::host {

// Whether a close request of one window waits for its page. A page that listens for the
// request with a target the window's events reach (Any, or Window or WebviewWindow with the
// window's label) takes the decision over and closes the window itself. The listener registry
// keeps the listeners of documents that are gone, and those can never answer, so the ones a
// new document finds registered are set aside: otherwise a page that listened once and then
// navigated would leave a window that no one can close. Main thread only.
class CloseRequestDecision {
 public:
  explicit CloseRequestDecision(std::string window_label)
      : window_label_(std::move(window_label)) {}

  // The web view now shows a new document.
  void document_replaced(const bridge::ListenerRegistry& listeners,
                         const std::string& webview_label);

  // Whether a page listener of these web views (the window's) takes the close over.
  bool prevents_close(const bridge::ListenerRegistry& listeners,
                      const std::vector<std::string>& webview_labels) const;

 private:
  std::string window_label_;
  std::map<std::string, std::set<std::uint32_t>, std::less<>> replaced_;
};

}  // namespace capsule::host
