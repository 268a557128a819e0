/*
 * Finds which page listeners hold up a window's close, then counts the pages' answers to learn
 * whether one still does.
 */
#include "host/window/close_request.hpp"

#include <algorithm>

#include "host/window/window_events.hpp"

namespace capsule::host {

CloseListeners close_listeners(const bridge::ListenerRegistry& listeners,
                               const std::string& window_label,
                               const std::vector<std::string>& webview_labels) {
  const auto reaches = [&window_label](const bridge::EventTarget& target) {
    return bridge::window_event_reaches(window_label, target);
  };
  CloseListeners found;
  for (const auto& selection : listeners.select(window_events::kCloseRequested, reaches)) {
    const bool own = std::find(webview_labels.begin(), webview_labels.end(),
                               selection.webview_label) != webview_labels.end();
    // Must come before the lookup below: indexing creates an entry, and even one without ids would
    // make the close look taken over.
    if (!own || selection.ids.empty()) continue;
    auto& ids = found[selection.webview_label];
    ids.insert(ids.end(), selection.ids.begin(), selection.ids.end());
  }
  return found;
}

bool CloseTakeover::answer(bool holds_listener) {
  // Keeps the count from wrapping below zero on a surplus answer.
  if (unanswered_ == 0) return false;
  held_ = held_ || holds_listener;
  // Two pages answering false, false give false, then true; a single true keeps the result false
  // for good.
  return --unanswered_ == 0 && !held_;
}

}  // namespace capsule::host
