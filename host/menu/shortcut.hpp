#pragma once

#include <cstdint>

namespace capsule::menu {

// A key as keyboards label it: a letter A–Z or a function key F1–F35.
class Key {
 public:
  enum class Kind : std::uint8_t { letter, function };

  // Lower-case letters name the same key as upper-case ones.
  static constexpr Key letter(char c) {
    return Key(Kind::letter, static_cast<std::uint8_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
  }
  static constexpr Key function(int number) {
    return Key(Kind::function, static_cast<std::uint8_t>(number));
  }

  constexpr Kind kind() const { return kind_; }
  // The upper-case letter of a letter key.
  constexpr char letter() const { return static_cast<char>(code_); }
  // N of the function key FN.
  constexpr int function_number() const { return code_; }

  friend constexpr bool operator==(const Key&, const Key&) = default;

 private:
  constexpr Key(Kind kind, std::uint8_t code) : kind_(kind), code_(code) {}

  Kind kind_;
  std::uint8_t code_;
};

// `primary` is the platform's command modifier: Command on macOS, Ctrl on Linux. `control` is
// the Control key itself, which on macOS is a modifier of its own beside Command.
struct Modifiers {
  bool primary = false;
  bool control = false;
  bool alt = false;  // Option on macOS
  bool shift = false;

  friend constexpr bool operator==(const Modifiers&, const Modifiers&) = default;
};

struct Shortcut {
  Modifiers modifiers;
  Key key;

  friend constexpr bool operator==(const Shortcut&, const Shortcut&) = default;
};

}  // namespace capsule::menu
