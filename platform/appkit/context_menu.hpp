#pragma once

#include <span>
#include <string>
#include <vector>

namespace capsule::platform::appkit {

// One item of the engine's context menu, as WebKit names it (empty when it has no identifier).
struct ContextMenuItem {
  std::string identifier;
  bool separator = false;
};

// Which items of the engine's context menu stay: not those that open a new window or save a
// file, which cannot work in a window that opens no other window and saves nothing (WebKit's
// downloads from the menu would not even pass the navigation delegate), nor the separators they
// strand. A separator stays only between two items, one of a row of them.
std::vector<bool> kept_context_menu_items(std::span<const ContextMenuItem> items);

}  // namespace capsule::platform::appkit
