#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/menu.hpp"

// How a Linux desktop shows and carries out the menu: plain rules, with no toolkit in them.
namespace capsule::platform::gtk {

// What a role does on a Linux desktop, where the system carries out no menu action itself.
enum class LinuxAction {
  // Editing commands of the window's web view.
  copy,
  cut,
  paste,
  select_all,
  undo,
  redo,
  // The window whose menu bar was used.
  iconify_window,
  toggle_maximized,
  toggle_fullscreen,
  close_window,  // like its close button: the close request is emitted
  // Every window of the application; there is no application-wide hide.
  iconify_all_windows,
  deiconify_all_windows,
  present_all_windows,
  quit,  // ends the loop at once, without a close request
  show_about,
};

// Absent for Services and Hide Others, which have no meaning there: their items are not shown.
std::optional<LinuxAction> linux_action(Role role);

struct LinuxShortcut {
  bool control = false;
  bool alt = false;
  bool shift = false;
  Key key;

  friend bool operator==(const LinuxShortcut&, const LinuxShortcut&) = default;
};

// The item's shortcut in Linux convention: the primary modifier is Ctrl, Full screen is F11,
// Hide has none, and an item that is not shown has none.
std::optional<LinuxShortcut> linux_shortcut(const MenuItem& item);

// Whether a Linux desktop shows the item: a custom item, a separator, or a role with an action.
bool shown_on_linux(const MenuItem& item);

// Top-level titles as GNOME shows them, with a mnemonic each where it can: a title without one
// gets it on its first letter (A to Z) that no other title's mnemonic has, as GNOME's bars
// underline File, Edit and View; a title with no such letter (the product's name) has none.
// Titles that mark their own mnemonic keep it.
std::vector<std::string> with_title_mnemonics(std::vector<std::string> titles);

// The menu as a Linux desktop shows it: items without a Linux action are left out, and so are
// separators that would then stand first, last or next to another, and submenus left empty;
// the titles get their mnemonics.
Menu linux_menu(const Menu& menu);

// The submenu where a Linux desktop adds the web view's Reload and zoom, above the rest: the one
// that holds Full screen (the View menu), if any.
std::optional<std::size_t> view_menu(const Menu& menu);

}  // namespace capsule::platform::gtk
