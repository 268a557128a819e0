#include "host/window/close_request.hpp"

#include <algorithm>

#include "host/window/window_events.hpp"

namespace capsule::host {

void CloseRequestDecision::document_replaced(const bridge::ListenerRegistry& listeners,
                                             const std::string& webview_label) {
  // Every listener registered so far belongs to a replaced document; ids unlistened
  // meanwhile drop out here.
  std::set<std::uint32_t>& replaced = replaced_[webview_label];
  replaced.clear();
  for (const auto& selection : listeners.select(window_events::kCloseRequested,
                                                [](const bridge::EventTarget&) { return true; })) {
    if (selection.webview_label == webview_label) {
      replaced.insert(selection.ids.begin(), selection.ids.end());
    }
  }
}

bool CloseRequestDecision::prevents_close(const bridge::ListenerRegistry& listeners,
                                          const std::vector<std::string>& webview_labels) const {
  const auto reaches = [this](const bridge::EventTarget& target) {
    return bridge::window_event_reaches(window_label_, target);
  };
  for (const auto& selection : listeners.select(window_events::kCloseRequested, reaches)) {
    if (std::find(webview_labels.begin(), webview_labels.end(), selection.webview_label) ==
        webview_labels.end()) {
      continue;
    }
    const auto replaced = replaced_.find(selection.webview_label);
    const bool live =
        std::any_of(selection.ids.begin(), selection.ids.end(), [&](std::uint32_t id) {
          return replaced == replaced_.end() || !replaced->second.contains(id);
        });
    if (live) return true;
  }
  return false;
}

}  // namespace capsule::host
