/*
 * Builds a window's GTK menu bar from the menu description and carries out what its items stand
 * for. build_titles() has to run before fill_menus(), which walks the title widgets in step with
 * the submenus and hangs a filled menu behind each. Every activatable item gets a small heap
 * object that ties its "activate" signal to one of the carry_out() overloads: browser actions go
 * to the window, roles become editing commands or window and application calls, and custom items
 * run their own callback. Shortcuts of role items are also recorded, so that action_of_key() can
 * recognise a key event without going through GTK's accelerators.
 */
#include "platform/gtk/menu_bar.hpp"

#include "platform/gtk/application_native.hpp"
#include "platform/gtk/key_routing.hpp"
#include "platform/gtk/window_native.hpp"
#include "platform/mnemonic.hpp"
#include "platform/user_locale.hpp"

namespace capsule::platform::gtk {

namespace {

// The keyboard's key: a letter key is named by its lower-case symbol, and F1 to F35 follow
// each other. VoidSymbol for a key that has none.
guint key_symbol(const Key& key) {
  // 'C' gives GDK_KEY_a + 2, which is GDK_KEY_c. The lower-case symbol matters because is_key()
  // lowers the event's key before comparing, so Ctrl+Shift+C still matches.
  if (key.kind() == Key::Kind::letter) {
    const char letter = key.letter();
    if (letter < 'A' || letter > 'Z') return GDK_KEY_VoidSymbol;
    return GDK_KEY_a + static_cast<guint>(letter - 'A');
  }
  const int number = key.function_number();
  if (number < 1 || number > 35) return GDK_KEY_VoidSymbol;
  // F11 gives GDK_KEY_F1 + 10. The range check above keeps the sum inside the run of function
  // keys.
  return GDK_KEY_F1 + static_cast<guint>(number - 1);
}

GdkModifierType modifier_mask(const LinuxShortcut& shortcut) {
  return static_cast<GdkModifierType>((shortcut.control ? GDK_CONTROL_MASK : 0) |
                                      (shortcut.shift ? GDK_SHIFT_MASK : 0) |
                                      (shortcut.alt ? GDK_MOD1_MASK : 0));
}

// Null means that the action is not an editing command; carry_out() relies on this to choose
// between the web view and the window or application.
const char* editing_command(LinuxAction action) {
  switch (action) {
    case LinuxAction::copy:
      return WEBKIT_EDITING_COMMAND_COPY;
    case LinuxAction::cut:
      return WEBKIT_EDITING_COMMAND_CUT;
    case LinuxAction::paste:
      return WEBKIT_EDITING_COMMAND_PASTE;
    case LinuxAction::select_all:
      return WEBKIT_EDITING_COMMAND_SELECT_ALL;
    case LinuxAction::undo:
      return WEBKIT_EDITING_COMMAND_UNDO;
    case LinuxAction::redo:
      return WEBKIT_EDITING_COMMAND_REDO;
    default:
      return nullptr;
  }
}

constexpr auto kNoModifier = static_cast<GdkModifierType>(0);

struct PageItem {
  messages::Message title;
  BrowserAction action;
  guint key;
  GdkModifierType modifiers;
};

// What a Linux desktop adds above the View menu's own items, in groups.
constexpr PageItem kReload{messages::Message::menu_reload, BrowserAction::reload, GDK_KEY_F5,
                           kNoModifier};
constexpr PageItem kZoomItems[] = {
    {messages::Message::menu_zoom_in, BrowserAction::zoom_in, GDK_KEY_plus, GDK_CONTROL_MASK},
    {messages::Message::menu_zoom_out, BrowserAction::zoom_out, GDK_KEY_minus, GDK_CONTROL_MASK},
    {messages::Message::menu_actual_size, BrowserAction::actual_size, GDK_KEY_0,
     GDK_CONTROL_MASK},
};

}  // namespace

// The menu is kept for the life of the bar and never changed, because the item actions hold
// references into it.
MenuBar::MenuBar(Menu menu, Window::Native& window) : menu_(std::move(menu)), window_(window) {}

std::string MenuBar::title_text() const {
  std::string titles;
  for (const Submenu& submenu : menu_.submenus) titles += submenu.title + ' ';
  return titles;
}

GtkWidget* MenuBar::build_titles() {
  bar_ = gtk_menu_bar_new();
  for (const Submenu& submenu : menu_.submenus) {
    GtkWidget* title =
        gtk_menu_item_new_with_mnemonic(with_mnemonic_marker(submenu.title, '_').c_str());
    gtk_widget_set_sensitive(title, submenu.enabled);
    gtk_menu_shell_append(GTK_MENU_SHELL(bar_), title);
  }
  // A hidden menu bar measures 0 px.
  gtk_widget_show_all(bar_);
  return bar_;
}

void MenuBar::fill_menus(GtkWindow* window) {
  // The group has to exist before the loop, as build_item() adds each item's accelerator to it.
  accelerators_ = GObjectRef<GtkAccelGroup>::adopt(gtk_accel_group_new());
  gtk_window_add_accel_group(window, accelerators_.get());
  // The children come in the order build_titles() appended them, one for each submenu, so this
  // list and the index below advance together. The list is the caller's to free; the widgets in it
  // stay the bar's.
  GList* titles = gtk_container_get_children(GTK_CONTAINER(bar_));
  GList* title = titles;
  const auto page_index = view_menu(menu_);
  for (std::size_t index = 0; index < menu_.submenus.size(); ++index) {
    const Submenu& submenu = menu_.submenus[index];
    GtkWidget* items = gtk_menu_new();
    gtk_menu_set_accel_group(GTK_MENU(items), accelerators_.get());
    // Without a Full screen item page_index is empty, which equals no index, and the Reload and
    // zoom items are left out.
    if (index == page_index) {
      const auto append = [&](const PageItem& page) {
        gtk_menu_shell_append(GTK_MENU_SHELL(items),
                              build_page_item(page.title, page.action, page.key, page.modifiers));
      };
      append(kReload);
      gtk_menu_shell_append(GTK_MENU_SHELL(items), gtk_separator_menu_item_new());
      for (const PageItem& zoom : kZoomItems) append(zoom);
      gtk_menu_shell_append(GTK_MENU_SHELL(items), gtk_separator_menu_item_new());
    }
    for (const MenuItem& item : submenu.items) {
      gtk_menu_shell_append(GTK_MENU_SHELL(items), build_item(item));
    }
    gtk_widget_show_all(items);
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(title->data), items);
    title = title->next;
  }
  g_list_free(titles);
}

void MenuBar::set_shown(bool shown) {
  // Does nothing until build_titles() has made the bar.
  if (bar_) gtk_widget_set_visible(bar_, shown);
}

std::optional<LinuxAction> MenuBar::action_of_key(const GdkEventKey& event) const {
  for (const RoleShortcut& shortcut : role_shortcuts_) {
    // The modifiers must match exactly: a shortcut for Ctrl+Z does not take Ctrl+Shift+Z. Custom
    // items and the Reload and zoom items are not in this list, so their keys give nothing.
    if (is_key(event, shortcut.key, shortcut.modifiers)) return shortcut.action;
  }
  return std::nullopt;
}

GtkWidget* MenuBar::build_page_item(messages::Message title, BrowserAction action, guint key,
                                    GdkModifierType modifiers) {
  const std::string label_text = with_mnemonic_marker(user_messages().text(title), '_');
  GtkWidget* widget = gtk_menu_item_new_with_mnemonic(label_text.c_str());
  // Shown only: the window's browser keys carry the key out, after the page has seen it.
  GtkWidget* label = gtk_bin_get_child(GTK_BIN(widget));
  gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), key, modifiers);
  // The signal keeps this raw pointer. Each action is allocated on its own so that its address
  // holds when the vector grows.
  PageAction* page_action =
      page_actions_.emplace_back(std::make_unique<PageAction>(*this, action)).get();
  signals_.connect<&PageAction::on_activate>(widget, "activate", page_action);
  return widget;
}

void MenuBar::carry_out(BrowserAction action) { window_.carry_out(action); }

GtkWidget* MenuBar::build_item(const MenuItem& item) {
  if (item.is_separator()) return gtk_separator_menu_item_new();
  GtkWidget* widget =
      gtk_menu_item_new_with_mnemonic(with_mnemonic_marker(item.title, '_').c_str());
  if (const auto shortcut = linux_shortcut(item)) {
    const guint key = key_symbol(shortcut->key);
    // A key with no GDK symbol leaves the item without a shortcut, but it is still built and can
    // be clicked.
    if (key != GDK_KEY_VoidSymbol) {
      gtk_widget_add_accelerator(widget, "activate", accelerators_.get(), key,
                                 modifier_mask(*shortcut), GTK_ACCEL_VISIBLE);
      if (item.role) {
        if (const auto action = linux_action(*item.role)) {
          // Same key and mask as the accelerator above, so that action_of_key() and GTK agree on
          // what the shortcut is.
          role_shortcuts_.push_back({key, modifier_mask(*shortcut), *action});
        }
      }
      // The bar is hidden in full screen, and GTK would take the keys of its items with it.
      g_signal_connect(widget, "can-activate-accel", G_CALLBACK(+[](GtkWidget*, guint) {
                         return gboolean{TRUE};
                       }),
                       nullptr);
    }
  }
  // Holds a reference to the item, not a copy; the item has to be one stored in menu_, as those
  // passed by fill_menus() are.
  Action* action = actions_.emplace_back(std::make_unique<Action>(*this, item)).get();
  signals_.connect<&Action::on_activate>(widget, "activate", action);
  return widget;
}

void MenuBar::carry_out(const MenuItem& item) {
  // An item without a role is the application's own, and one without a callback does nothing when
  // chosen.
  if (!item.role) {
    if (item.on_activate) item.on_activate();
    return;
  }
  const auto action = linux_action(*item.role);
  if (!action) return;
  // Editing commands are settled here, before the switch. They go to the window's content only if
  // that is a web view, and are dropped otherwise.
  if (const char* command = editing_command(*action)) {
    GtkWidget* content = window_.content.get();
    if (content && WEBKIT_IS_WEB_VIEW(content)) {
      webkit_web_view_execute_editing_command(WEBKIT_WEB_VIEW(content), command);
    }
    return;
  }
  Application::Native& application = window_.application;
  switch (*action) {
    case LinuxAction::iconify_window:
      return window_.iconify();
    case LinuxAction::toggle_maximized:
      return window_.toggle_maximized();
    case LinuxAction::toggle_fullscreen:
      return window_.toggle_fullscreen();
    case LinuxAction::close_window:
      return window_.request_close();
    case LinuxAction::iconify_all_windows:
      for (Window::Native* each : application.windows) each->iconify();
      return;
    case LinuxAction::deiconify_all_windows:
    // Both actions show and focus each window in turn, so the last one in the list is the last to
    // ask for the focus.
    case LinuxAction::present_all_windows:
      for (Window::Native* each : application.windows) each->show_and_focus();
      return;
    case LinuxAction::quit:
      return application.quit_asking_pages();
    case LinuxAction::show_about:
      return application.show_about(window_.window.get(), item.about);
    default:
      return;
  }
}

}  // namespace capsule::platform::gtk
