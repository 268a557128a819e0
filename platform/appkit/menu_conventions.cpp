/*
 * Translates a menu item's role and shortcut into the strings and flags AppKit takes, by a switch
 * and character arithmetic, keeping no state. The two public functions do not depend on each
 * other: one looks only at a role, the other only at an item's shortcut.
 */
#include "platform/appkit/menu_conventions.hpp"

namespace capsule::platform::appkit {

namespace {

// NSF1FunctionKey; F1 to F35 follow it without a gap.
constexpr char32_t kFirstFunctionKey = 0xF704;
constexpr int kLastFunctionKeyNumber = 35;

// Holds only for U+0800 to U+FFFF. F1, 0xF704, becomes the bytes EF 9C 84.
std::string utf8(char32_t c) {
  // The function keys lie in the Basic Multilingual Plane's private-use area: three bytes.
  return {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
          static_cast<char>(0x80 | (c & 0x3F))};
}

}  // namespace

std::optional<std::string_view> standard_selector(Role role) {
  switch (role) {
    case Role::copy: return "copy:";
    case Role::cut: return "cut:";
    case Role::paste: return "paste:";
    case Role::select_all: return "selectAll:";
    case Role::undo: return "undo:";
    case Role::redo: return "redo:";
    case Role::minimize: return "performMiniaturize:";
    case Role::maximize: return "performZoom:";
    case Role::fullscreen: return "toggleFullScreen:";
    case Role::hide: return "hide:";
    case Role::hide_others: return "hideOtherApplications:";
    case Role::show_all: return "unhideAllApplications:";
    case Role::close_window: return "performClose:";
    case Role::quit: return "terminate:";
    case Role::about: return "orderFrontStandardAboutPanel:";
    case Role::bring_all_to_front: return "arrangeInFront:";
    case Role::services: return std::nullopt;
  }
  // Reached only by a value that no case lists. With no default label, a compiler can warn when a
  // new role has no case.
  return std::nullopt;
}

std::optional<KeyEquivalent> key_equivalent(const MenuItem& item) {
  if (!item.shortcut) return std::nullopt;
  const Key key = item.shortcut->key;
  KeyEquivalent equivalent;
  if (key.kind() == Key::Kind::letter) {
    // The step to lower case is right for A to Z alone: 'Q' becomes 'q'.
    if (key.letter() < 'A' || key.letter() > 'Z') return std::nullopt;
    // An upper-case character would add Shift by itself; Shift is in the mask instead.
    equivalent.characters = std::string(1, static_cast<char>(key.letter() - 'A' + 'a'));
  } else {
    const int number = key.function_number();
    // Checked before the arithmetic, which would otherwise leave the function keys' range: 0 would
    // give 0xF703 and 36 would give 0xF727.
    if (number < 1 || number > kLastFunctionKeyNumber) return std::nullopt;
    // F1 is at offset 0, so F5 gives 0xF704 + 4 = 0xF708.
    equivalent.characters = utf8(kFirstFunctionKey + static_cast<char32_t>(number - 1));
  }
  const Modifiers& m = item.shortcut->modifiers;
  equivalent.command = m.primary;
  equivalent.shift = m.shift;
  equivalent.option = m.alt;
  equivalent.control = m.control;
  return equivalent;
}

}  // namespace capsule::platform::appkit
