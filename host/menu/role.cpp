/*
 * Holds the default title and shortcut of each role in one switch, which both public functions
 * read. Titles carry mnemonic markers; for roles that name the application, role_title appends the
 * escaped name and trims the result.
 */
#include "host/menu/role.hpp"

#include "host/menu/mnemonic.hpp"

namespace capsule::menu {
namespace {

struct RoleEntry {
  std::string_view title;
  std::optional<Shortcut> shortcut;
  // Set for hide, quit and about; role_title ignores the application name for the others.
  bool followed_by_app_name = false;
};

constexpr Modifiers kPrimary{.primary = true};
constexpr Modifiers kShiftPrimary{.primary = true, .shift = true};
constexpr Modifiers kAltPrimary{.primary = true, .alt = true};
constexpr Modifiers kControlPrimary{.primary = true, .control = true};

constexpr Shortcut primary(char letter) { return {kPrimary, Key::letter(letter)}; }

// The "&" stands before the mnemonic letter, so "Cu&t" marks the t.
RoleEntry entry(Role role) {
  switch (role) {
    case Role::copy: return {"&Copy", primary('C')};
    case Role::cut: return {"Cu&t", primary('X')};
    case Role::paste: return {"&Paste", primary('V')};
    case Role::select_all: return {"Select &All", primary('A')};
    case Role::undo: return {"Undo", primary('Z')};
    case Role::redo: return {"Redo", Shortcut{kShiftPrimary, Key::letter('Z')}};
    case Role::minimize: return {"&Minimize", primary('M')};
    case Role::maximize: return {"Zoom", std::nullopt};
    case Role::fullscreen:
      return {"Toggle Full Screen", Shortcut{kControlPrimary, Key::letter('F')}};
    case Role::hide: return {"Hide", primary('H'), true};
    case Role::hide_others: return {"Hide Others", Shortcut{kAltPrimary, Key::letter('H')}};
    case Role::show_all: return {"Show All", std::nullopt};
    case Role::close_window: return {"C&lose Window", primary('W')};
    case Role::quit: return {"Quit", primary('Q'), true};
    case Role::about: return {"About", std::nullopt, true};
    case Role::services: return {"Services", std::nullopt};
    case Role::bring_all_to_front: return {"Bring All to Front", std::nullopt};
  }
  // Reached only by a value no case lists: an empty title and no shortcut.
  return {};
}

// A fixed ASCII set, unlike std::isspace, which depends on the locale. Bytes of multi-byte UTF-8
// characters never match, so trimming cannot cut one apart.
bool is_ascii_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Text of nothing but spaces brings `end` down to 0 and gives an empty string.
std::string trimmed(std::string text) {
  std::size_t end = text.size();
  while (end > 0 && is_ascii_space(text[end - 1])) --end;
  std::size_t begin = 0;
  while (begin < end && is_ascii_space(text[begin])) ++begin;
  return text.substr(begin, end - begin);
}

}  // namespace

// For Role::hide, the name "R&D" gives "Hide R&&D", displayed as "Hide R&D". An empty name gives
// "Hide " first, and trimming leaves "Hide".
std::string role_title(Role role, std::string_view app_name) {
  const RoleEntry e = entry(role);
  if (!e.followed_by_app_name) return std::string(e.title);
  // The name is shown as the system reports it, so an "&" in it is no marker.
  return trimmed(std::string(e.title) + " " + escape_mnemonic_markers(app_name));
}

std::optional<Shortcut> role_shortcut(Role role) { return entry(role).shortcut; }

}  // namespace capsule::menu
