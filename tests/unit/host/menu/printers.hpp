/*
 * Lets GoogleTest print keys, shortcuts and roles in failures; it finds these overloads by
 * argument-dependent lookup, so they must stay in the namespace of the types.
 */
#pragma once

#include <optional>
#include <ostream>

#include "host/menu/role.hpp"

// Readable failure messages for the menu types.
namespace capsule::host::menu {

inline void PrintTo(const Key& key, std::ostream* os) {
  if (key.kind() == Key::Kind::letter) {
    *os << key.letter();
  } else {
    *os << 'F' << key.function_number();
  }
}

inline void PrintTo(const Shortcut& s, std::ostream* os) {
  // The order is fixed: the full screen shortcut prints as Control+Primary+F.
  if (s.modifiers.control) *os << "Control+";
  if (s.modifiers.alt) *os << "Alt+";
  if (s.modifiers.shift) *os << "Shift+";
  if (s.modifiers.primary) *os << "Primary+";
  PrintTo(s.key, os);
}

inline void PrintTo(Role role, std::ostream* os) {
  *os << "Role(" << static_cast<int>(role) << ")";
}

}  // namespace capsule::host::menu
