#include "host/menu/role.hpp"

#include "base/fatal.hpp"
#include "platform/mnemonic.hpp"

namespace capsule::host::menu {
namespace {

using messages::Message;

struct RoleEntry {
  Message title;
  std::optional<Shortcut> shortcut;
};

constexpr Modifiers kPrimary{.primary = true};
constexpr Modifiers kShiftPrimary{.primary = true, .shift = true};
constexpr Modifiers kAltPrimary{.primary = true, .alt = true};
constexpr Modifiers kControlPrimary{.primary = true, .control = true};

constexpr Shortcut primary(char letter) { return {kPrimary, Key::letter(letter)}; }

RoleEntry entry(Role role) {
  switch (role) {
    case Role::copy: return {Message::role_copy, primary('C')};
    case Role::cut: return {Message::role_cut, primary('X')};
    case Role::paste: return {Message::role_paste, primary('V')};
    case Role::select_all: return {Message::role_select_all, primary('A')};
    case Role::undo: return {Message::role_undo, primary('Z')};
    case Role::redo: return {Message::role_redo, Shortcut{kShiftPrimary, Key::letter('Z')}};
    case Role::minimize: return {Message::role_minimize, primary('M')};
    case Role::maximize: return {Message::role_maximize, std::nullopt};
    case Role::fullscreen:
      return {Message::role_fullscreen, Shortcut{kControlPrimary, Key::letter('F')}};
    case Role::hide: return {Message::role_hide, primary('H')};
    case Role::hide_others:
      return {Message::role_hide_others, Shortcut{kAltPrimary, Key::letter('H')}};
    case Role::show_all: return {Message::role_show_all, std::nullopt};
    case Role::close_window: return {Message::role_close_window, primary('W')};
    case Role::quit: return {Message::role_quit, primary('Q')};
    case Role::about: return {Message::role_about, std::nullopt};
    case Role::services: return {Message::role_services, std::nullopt};
    case Role::bring_all_to_front: return {Message::role_bring_all_to_front, std::nullopt};
  }
  fatal("not a menu role");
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

std::string role_title(Role role, std::string_view app_name, const messages::Catalogue& words) {
  // The name is shown as the system reports it, so an "&" in it is no marker.
  return trimmed(
      words.text(entry(role).title, {{"app", platform::escape_mnemonic_markers(app_name)}}));
}

std::optional<Shortcut> role_shortcut(Role role) { return entry(role).shortcut; }

}  // namespace capsule::host::menu
