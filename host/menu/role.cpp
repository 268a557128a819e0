#include "host/menu/role.hpp"

#include "host/menu/mnemonic.hpp"

namespace capsule::menu {
namespace {

struct RoleEntry {
  std::string_view title;
  std::optional<Shortcut> shortcut;
  std::string_view system_action;
  bool followed_by_app_name = false;
};

constexpr Modifiers kPrimary{.primary = true};
constexpr Modifiers kShiftPrimary{.primary = true, .shift = true};
constexpr Modifiers kAltPrimary{.primary = true, .alt = true};
constexpr Modifiers kControlPrimary{.primary = true, .control = true};

constexpr Shortcut primary(char letter) { return {kPrimary, Key::letter(letter)}; }

RoleEntry entry(Role role) {
  switch (role) {
    case Role::copy: return {"&Copy", primary('C'), "copy:"};
    case Role::cut: return {"Cu&t", primary('X'), "cut:"};
    case Role::paste: return {"&Paste", primary('V'), "paste:"};
    case Role::select_all: return {"Select &All", primary('A'), "selectAll:"};
    case Role::undo: return {"Undo", primary('Z'), "undo:"};
    case Role::redo: return {"Redo", Shortcut{kShiftPrimary, Key::letter('Z')}, "redo:"};
    case Role::minimize: return {"&Minimize", primary('M'), "performMiniaturize:"};
    case Role::maximize: return {"Zoom", std::nullopt, "performZoom:"};
    case Role::fullscreen:
      return {"Toggle Full Screen", Shortcut{kControlPrimary, Key::letter('F')},
              "toggleFullScreen:"};
    case Role::hide: return {"Hide", primary('H'), "hide:", true};
    case Role::hide_others:
      return {"Hide Others", Shortcut{kAltPrimary, Key::letter('H')}, "hideOtherApplications:"};
    case Role::show_all: return {"Show All", std::nullopt, "unhideAllApplications:"};
    case Role::close_window: return {"C&lose Window", primary('W'), "performClose:"};
    case Role::quit: return {"Quit", primary('Q'), "terminate:", true};
    case Role::about: return {"About", std::nullopt, "", true};
    case Role::services: return {"Services", std::nullopt, ""};
    case Role::bring_all_to_front: return {"Bring All to Front", std::nullopt, "arrangeInFront:"};
  }
  return {};
}

bool is_ascii_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string trimmed(std::string text) {
  std::size_t end = text.size();
  while (end > 0 && is_ascii_space(text[end - 1])) --end;
  std::size_t begin = 0;
  while (begin < end && is_ascii_space(text[begin])) ++begin;
  return text.substr(begin, end - begin);
}

}  // namespace

std::string role_title(Role role, std::string_view app_name) {
  const RoleEntry e = entry(role);
  if (!e.followed_by_app_name) return std::string(e.title);
  // The name is shown as the system reports it, so an "&" in it is no marker.
  return trimmed(std::string(e.title) + " " + escape_mnemonic_markers(app_name));
}

std::optional<Shortcut> role_shortcut(Role role) { return entry(role).shortcut; }

std::string_view role_system_action(Role role) { return entry(role).system_action; }

}  // namespace capsule::menu
