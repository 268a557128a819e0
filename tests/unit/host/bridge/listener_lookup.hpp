#pragma once

#include <string_view>

#include "host/bridge/listener_registry.hpp"

namespace capsule::host::bridge {

// Whether the web view has a listener for the event whose target passes the filter.
inline bool has_listener(const ListenerRegistry& registry, std::string_view webview_label,
                         std::string_view event, const TargetFilter& filter) {
  for (const auto& selection : registry.select(event, filter)) {
    if (selection.webview_label == webview_label && !selection.ids.empty()) return true;
  }
  return false;
}

}  // namespace capsule::host::bridge
