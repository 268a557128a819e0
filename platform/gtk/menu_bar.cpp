#include "platform/gtk/menu_bar.hpp"

#include "platform/gtk/mnemonic.hpp"

namespace capsule::platform::gtk {

MenuBar::MenuBar(platform::MenuBar model) : model_(std::move(model)) {}

std::string MenuBar::title_text() const {
  std::string titles;
  for (const MenuBarMenu& menu : model_) titles += menu.title + ' ';
  return titles;
}

GtkWidget* MenuBar::build_titles() {
  bar_ = gtk_menu_bar_new();
  for (const MenuBarMenu& menu : model_) {
    gtk_menu_shell_append(GTK_MENU_SHELL(bar_),
                          gtk_menu_item_new_with_mnemonic(underscore_mnemonic(menu.title).c_str()));
  }
  // A hidden menu bar measures 0 px.
  gtk_widget_show_all(bar_);
  return bar_;
}

void MenuBar::fill_menus(GtkWindow* window) {
  accelerators_ = GObjectRef<GtkAccelGroup>::adopt(gtk_accel_group_new());
  gtk_window_add_accel_group(window, accelerators_.get());
  GList* titles = gtk_container_get_children(GTK_CONTAINER(bar_));
  GList* title = titles;
  for (const MenuBarMenu& menu : model_) {
    GtkWidget* submenu = gtk_menu_new();
    gtk_menu_set_accel_group(GTK_MENU(submenu), accelerators_.get());
    for (const MenuEntry& entry : menu.entries) {
      if (entry.separator) {
        gtk_menu_shell_append(GTK_MENU_SHELL(submenu), gtk_separator_menu_item_new());
        continue;
      }
      GtkWidget* item = gtk_menu_item_new_with_mnemonic(underscore_mnemonic(entry.label).c_str());
      if (entry.accelerator) {
        const Accelerator& a = *entry.accelerator;
        const guint key = gdk_keyval_from_name(a.key.c_str());
        const auto modifiers = static_cast<GdkModifierType>(
            (a.control ? GDK_CONTROL_MASK : 0) | (a.shift ? GDK_SHIFT_MASK : 0) |
            (a.alt ? GDK_MOD1_MASK : 0) | (a.super ? GDK_SUPER_MASK : 0));
        if (key != GDK_KEY_VoidSymbol) {
          gtk_widget_add_accelerator(item, "activate", accelerators_.get(), key, modifiers,
                                     GTK_ACCEL_VISIBLE);
        }
      }
      if (entry.on_activate) {
        Action* action = actions_.emplace_back(std::make_unique<Action>(entry.on_activate)).get();
        signals_.connect<&Action::on_activate>(item, "activate", action);
      }
      gtk_menu_shell_append(GTK_MENU_SHELL(submenu), item);
    }
    gtk_widget_show_all(submenu);
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(title->data), submenu);
    title = title->next;
  }
  g_list_free(titles);
}

}  // namespace capsule::platform::gtk
