/*
 * Translates a platform-neutral menu into the one a Linux desktop shows, without touching any
 * widget. linux_action() is the base: a role it maps to nothing is hidden by shown_on_linux(), and
 * so has no shortcut either. linux_menu() filters each submenu's items, drops the submenus left
 * empty, and only then assigns mnemonics to the remaining titles.
 */
#include "platform/gtk/menu_conventions.hpp"

#include <string_view>
#include <utility>

#include "platform/mnemonic.hpp"

namespace capsule::platform::gtk {

std::optional<LinuxAction> linux_action(Role role) {
  switch (role) {
    case Role::copy: return LinuxAction::copy;
    case Role::cut: return LinuxAction::cut;
    case Role::paste: return LinuxAction::paste;
    case Role::select_all: return LinuxAction::select_all;
    case Role::undo: return LinuxAction::undo;
    case Role::redo: return LinuxAction::redo;
    case Role::minimize: return LinuxAction::iconify_window;
    case Role::maximize: return LinuxAction::toggle_maximized;
    case Role::fullscreen: return LinuxAction::toggle_fullscreen;
    case Role::hide: return LinuxAction::iconify_all_windows;
    case Role::show_all: return LinuxAction::deiconify_all_windows;
    case Role::bring_all_to_front: return LinuxAction::present_all_windows;
    case Role::close_window: return LinuxAction::close_window;
    case Role::quit: return LinuxAction::quit;
    case Role::about: return LinuxAction::show_about;
    case Role::hide_others:
    case Role::services: return std::nullopt;
  }
  return std::nullopt;
}

bool shown_on_linux(const MenuItem& item) { return !item.role || linux_action(*item.role); }

std::optional<LinuxShortcut> linux_shortcut(const MenuItem& item) {
  if (item.is_separator() || !item.shortcut || !shown_on_linux(item)) return std::nullopt;
  // Control+Command+F would fold into a plain Ctrl+F, the page's find key.
  if (item.role == Role::fullscreen) return LinuxShortcut{.key = Key::function(11)};
  // Ctrl+H belongs to the focused field (GNOME binds nothing to it): hiding has no key there.
  if (item.role == Role::hide) return std::nullopt;
  const Modifiers& m = item.shortcut->modifiers;
  // Ctrl already stands for Command; a shortcut that needs both keys has no Linux form.
  if (m.primary && m.control) return std::nullopt;
  // Primary+Shift+Z becomes Ctrl+Shift+Z, and a shortcut with plain Control keeps its Ctrl.
  return LinuxShortcut{
      .control = m.primary || m.control, .alt = m.alt, .shift = m.shift, .key = item.shortcut->key};
}

namespace {

std::vector<MenuItem> linux_items(const std::vector<MenuItem>& items) {
  std::vector<MenuItem> shown;
  for (const MenuItem& item : items) {
    if (item.is_separator()) {
      // A separator is kept only after a shown item, which removes leading and doubled ones; the
      // last step removes a trailing one. Services, separator, Copy, separator comes out as Copy
      // alone.
      if (!shown.empty() && !shown.back().is_separator()) shown.push_back(item);
    } else if (shown_on_linux(item)) {
      shown.push_back(item);
    }
  }
  if (!shown.empty() && shown.back().is_separator()) shown.pop_back();
  return shown;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The character that `title` marks as its mnemonic, lower-case; 0 when it marks none.
char marked_mnemonic(std::string_view title) { return lower(marked_character(title).value_or(0)); }

}  // namespace

std::vector<std::string> with_title_mnemonics(std::vector<std::string> titles) {
  // Letters that titles mark themselves are collected first, so a marked title keeps its letter
  // even when it comes after an unmarked one.
  std::string taken;
  for (const std::string& title : titles) {
    if (const char letter = marked_mnemonic(title)) taken += letter;
  }
  for (std::string& title : titles) {
    if (marked_mnemonic(title) != 0) continue;
    for (std::size_t i = 0; i < title.size(); ++i) {
      // With File and Format, File takes f; Format finds f taken, moves on to o and becomes
      // "F&ormat". Only ASCII letters qualify, so the "&" never lands inside a multi-byte UTF-8
      // character.
      if (is_letter(title[i]) && taken.find(lower(title[i])) == std::string::npos) {
        taken += lower(title[i]);
        title.insert(i, 1, '&');
        break;
      }
    }
  }
  return titles;
}

Menu linux_menu(const Menu& menu) {
  Menu shown;
  for (Submenu submenu : menu.submenus) {
    submenu.items = linux_items(submenu.items);
    // The system fills no submenu on Linux: an empty one would open a blank box.
    if (submenu.items.empty()) continue;
    shown.submenus.push_back(std::move(submenu));
  }
  // Taken from the submenus that remain, so that a dropped one does not use up a letter.
  std::vector<std::string> titles;
  for (const Submenu& submenu : shown.submenus) titles.push_back(submenu.title);
  titles = with_title_mnemonics(std::move(titles));
  for (std::size_t i = 0; i < titles.size(); ++i) shown.submenus[i].title = std::move(titles[i]);
  return shown;
}

// The index counts within the menu passed in. As linux_menu() can drop submenus, it must not be
// applied to a different form of the menu.
std::optional<std::size_t> view_menu(const Menu& menu) {
  for (std::size_t i = 0; i < menu.submenus.size(); ++i) {
    for (const MenuItem& item : menu.submenus[i].items) {
      if (item.role == Role::fullscreen) return i;
    }
  }
  return std::nullopt;
}

}  // namespace capsule::platform::gtk
