#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "host/bridge/event_target.hpp"

namespace capsule::host::bridge {

using TargetFilter = std::function<bool(const EventTarget&)>;

struct PageListener {
  EventTarget target;
  std::uint32_t id = 0;
};

// The page listeners of every web view, by web view label and event name.
// Entries outlive documents: a reload leaves them here and deliveries then find
// no page-side table. Thread-safe.
class ListenerRegistry {
 public:
  // A web view that listens for the event, with the ids of its listeners that
  // passed the filter (possibly none), in registration order.
  struct Selection {
    std::string webview_label;
    std::vector<std::uint32_t> ids;
  };

  void add(const std::string& webview_label, const std::string& event, PageListener listener);
  // Removes the listener with that id from the event's listeners in every web view.
  void remove(const std::string& event, std::uint32_t id);

  std::vector<Selection> select(std::string_view event, const TargetFilter& filter) const;

 private:
  using ByEvent = std::map<std::string, std::vector<PageListener>, std::less<>>;

  mutable std::mutex mutex_;
  std::map<std::string, ByEvent, std::less<>> webviews_;
};

}  // namespace capsule::host::bridge
