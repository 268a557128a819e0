#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/bridge/listener_registry.hpp"

namespace capsule::host {

// The page listeners that take a close request of one window over, by web view: those of the
// window's web views whose target the window's events reach (Any, or Window or WebviewWindow
// with the window's label). Empty when the close goes through at once.
using CloseListeners = std::map<std::string, std::vector<std::uint32_t>, std::less<>>;
CloseListeners close_listeners(const bridge::ListenerRegistry& listeners,
                               const std::string& window_label,
                               const std::vector<std::string>& webview_labels);

// A close that listeners have taken over stands only while a page still holds one of them.
// The listener table keeps the listeners of documents that are gone, and those can never
// answer: the window's pages are asked, each after the event has reached it, and when none
// holds a listener any more the window closes after all. Otherwise a page that listened and
// then navigated, even while the request was on its way, would leave a window no one can close.
class CloseTakeover {
 public:
  explicit CloseTakeover(std::size_t pages) : unanswered_(pages) {}

  // One page's answer (false also when it could not answer). True exactly once: when the last
  // page has answered and none holds a listener.
  bool answer(bool holds_listener);

 private:
  std::size_t unanswered_;
  bool held_ = false;
};

}  // namespace capsule::host
