#pragma once

#include <optional>
#include <string>
#include <string_view>

// Titles of menus, menu items and buttons mark their mnemonic with "&" before the character;
// "&&" is a literal "&" (pairing from the left), and a lone "&" at the end marks nothing.
namespace capsule::platform {

// The title as shown, markers removed: what toolkits without mnemonics display.
std::string display_title(std::string_view title);

// The title in a toolkit's own marker syntax: `marker` before each marked character, and each
// literal `marker` doubled (GTK's "_").
std::string with_mnemonic_marker(std::string_view title, char marker);

// The character the title marks first, if any.
std::optional<char> marked_character(std::string_view title);

// Text that reads literally inside a title: every "&" doubled.
std::string escape_mnemonic_markers(std::string_view text);

}  // namespace capsule::platform
