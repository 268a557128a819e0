/*
 * Keeps page listeners in nested maps, from web view to event to a list in order of registration,
 * behind one mutex. Selecting copies labels and ids out, so callers can use them after the lock is
 * released.
 */
#include "host/bridge/listener_registry.hpp"

namespace capsule::host::bridge {

void ListenerRegistry::add(const std::string& webview_label, const std::string& event,
                           PageListener listener) {
  std::lock_guard lock(mutex_);
  webviews_[webview_label][event].push_back(std::move(listener));
}

void ListenerRegistry::remove(const std::string& event, std::uint32_t id) {
  std::lock_guard lock(mutex_);
  for (auto& [label, events] : webviews_) {
    const auto found = events.find(event);
    if (found == events.end()) continue;
    std::erase_if(found->second, [id](const PageListener& l) { return l.id == id; });
    // Dropping the emptied list keeps select from reporting this web view for the event.
    if (found->second.empty()) events.erase(found);
  }
}

std::vector<ListenerRegistry::Selection> ListenerRegistry::select(
    std::string_view event, const TargetFilter& filter) const {
  std::vector<Selection> out;
  std::lock_guard lock(mutex_);
  for (const auto& [label, events] : webviews_) {
    const auto found = events.find(event);
    if (found == events.end()) continue;
    Selection selection{label, {}};
    for (const auto& listener : found->second) {
      // The filter runs with the mutex held, so it must not call back into this registry.
      if (filter(listener.target)) selection.ids.push_back(listener.id);
    }
    out.push_back(std::move(selection));
  }
  return out;
}

}  // namespace capsule::host::bridge
