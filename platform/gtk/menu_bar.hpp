#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "messages/catalogue.hpp"
#include "platform/gtk/browser_keys.hpp"
#include "platform/gtk/compat.hpp"
#include "platform/gtk/gobject.hpp"
#include "platform/gtk/menu_conventions.hpp"
#include "platform/menu.hpp"
#include "platform/window.hpp"

namespace capsule::platform::gtk {

// A window's copy of the application's menu, and the actions of its items. The titles are built
// and measured before the window is first shown; the menus behind them, with their items and
// shortcuts, are filled once the window is on its way to the screen, before any input can
// reach the shortcuts.
class MenuBar {
 public:
  // `menu` as a Linux desktop shows it (linux_menu).
  MenuBar(Menu menu, Window::Native& window);
  MenuBar(const MenuBar&) = delete;
  MenuBar& operator=(const MenuBar&) = delete;

  // The titles' text, for the fonts to load ahead.
  std::string title_text() const;
  // The bar with its titles, shown, for the window to pack.
  GtkWidget* build_titles();
  // Gives the titles their menus, and the window the shortcuts.
  void fill_menus(GtkWindow* window);
  void set_shown(bool shown);
  // The action of the item whose shortcut `event` is, if a role's item has it.
  std::optional<LinuxAction> action_of_key(const GdkEventKey& event) const;

 private:
  struct Action {
    MenuBar& bar;
    const MenuItem& item;
    void on_activate(GtkMenuItem*) { bar.carry_out(item); }
  };
  struct PageAction {
    MenuBar& bar;
    BrowserAction action;
    void on_activate(GtkMenuItem*) { bar.carry_out(action); }
  };
  struct RoleShortcut {
    guint key;
    GdkModifierType modifiers;
    LinuxAction action;
  };

  GtkWidget* build_item(const MenuItem& item);
  // An item of the web view's own that a Linux desktop adds (Reload, the zoom), whose key is
  // one of the window's browser keys.
  GtkWidget* build_page_item(messages::Message title, BrowserAction action, guint key,
                             GdkModifierType modifiers);
  void carry_out(const MenuItem& item);
  void carry_out(BrowserAction action);

  const Menu menu_;
  Window::Native& window_;
  GtkWidget* bar_ = nullptr;  // owned by the window
  GObjectRef<GtkAccelGroup> accelerators_;
  std::vector<std::unique_ptr<Action>> actions_;
  std::vector<std::unique_ptr<PageAction>> page_actions_;
  std::vector<RoleShortcut> role_shortcuts_;
  SignalConnections signals_;
};

}  // namespace capsule::platform::gtk
