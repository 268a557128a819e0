#include "platform/appkit/context_menu.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace capsule::platform::appkit {

namespace {

// WebKit gives its items these identifiers; the SDK declares no constants for them.
constexpr std::array<std::string_view, 7> kUnworkable = {
    "WKMenuItemIdentifierOpenLinkInNewWindow",  "WKMenuItemIdentifierDownloadLinkedFile",
    "WKMenuItemIdentifierOpenImageInNewWindow", "WKMenuItemIdentifierDownloadImage",
    "WKMenuItemIdentifierOpenFrameInNewWindow", "WKMenuItemIdentifierOpenMediaInNewWindow",
    "WKMenuItemIdentifierDownloadMedia",
};

bool unworkable(const ContextMenuItem& item) {
  return std::find(kUnworkable.begin(), kUnworkable.end(), item.identifier) != kUnworkable.end();
}

}  // namespace

std::vector<bool> kept_context_menu_items(std::span<const ContextMenuItem> items) {
  std::vector<bool> kept(items.size(), false);
  const std::size_t none = items.size();
  bool after_item = false;
  // The last separator since the last item kept, kept once an item follows it.
  std::size_t separator = none;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].separator) {
      if (after_item) separator = i;
      continue;
    }
    if (unworkable(items[i])) continue;
    if (separator != none) kept[separator] = true;
    separator = none;
    kept[i] = true;
    after_item = true;
  }
  return kept;
}

}  // namespace capsule::platform::appkit
