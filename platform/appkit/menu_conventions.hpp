#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/menu.hpp"

// How macOS shows and carries out the menu: plain rules, with no toolkit in them.
namespace capsule::platform::appkit {

// The standard action message of a role, sent with a nil target along the responder chain
// ("copy:", "terminate:"). Services has none: it is a submenu the system fills.
std::optional<std::string_view> standard_selector(Role role);

// What an item's shortcut becomes in AppKit: the key equivalent's characters (UTF-8, a
// lower-case letter or the private-use character of a function key) and its modifier mask.
// Command is the primary modifier; Control is a modifier of its own.
struct KeyEquivalent {
  std::string characters;
  bool command = false;
  bool shift = false;
  bool option = false;
  bool control = false;

  friend bool operator==(const KeyEquivalent&, const KeyEquivalent&) = default;
};

// Absent for an item without a shortcut and for a key AppKit has no character for.
std::optional<KeyEquivalent> key_equivalent(const MenuItem& item);

}  // namespace capsule::platform::appkit
