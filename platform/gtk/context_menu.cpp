/*
 * Prunes the engine's context menu in two steps: one pass over the items collects what has to go,
 * then the collected items are removed. Separators are judged by the items that stay, not by those
 * first present.
 */
#include "platform/gtk/context_menu.hpp"

#include <vector>

namespace capsule::platform::gtk {

namespace {

// Anything not listed stays, including items that have no stock action.
bool works_here(WebKitContextMenuAction action) {
  switch (action) {
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_VIDEO_TO_DISK:
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_AUDIO_TO_DISK:
      return false;
    default:
      return true;
  }
}

}  // namespace

gboolean keep_working_context_items(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*,
                                    WebKitHitTestResult*) {
  std::vector<WebKitContextMenuItem*> gone;
  bool after_item = false;  // a separator here would stand between two items
  WebKitContextMenuItem* pending_separator = nullptr;
  for (GList* each = webkit_context_menu_get_items(menu); each; each = each->next) {
    auto* item = static_cast<WebKitContextMenuItem*>(each->data);
    if (webkit_context_menu_item_is_separator(item)) {
      // With open-in-new-window, separator, copy, separator, download, the first separator goes as
      // no kept item precedes it, and the second waits in pending_separator and goes after the
      // loop. Only copy is left.
      if (!after_item || pending_separator) {
        gone.push_back(item);
      } else {
        pending_separator = item;
      }
    } else if (!works_here(webkit_context_menu_item_get_stock_action(item))) {
      gone.push_back(item);
    } else {
      after_item = true;
      pending_separator = nullptr;
    }
  }
  // A separator with no item after it.
  if (pending_separator) gone.push_back(pending_separator);
  // Removed only now, because removing an item during the walk would change the list being walked.
  for (WebKitContextMenuItem* item : gone) webkit_context_menu_remove(menu, item);
  return webkit_context_menu_get_n_items(menu) == 0 ? TRUE : FALSE;
}

}  // namespace capsule::platform::gtk
