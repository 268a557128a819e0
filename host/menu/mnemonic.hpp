#pragma once

#include <string>
#include <string_view>

namespace capsule::menu {

// Titles mark their mnemonic with "&" before the letter; "&&" stands for a literal "&".

// The title as shown: markers removed, "&&" as "&". A trailing lone "&" marks nothing and goes.
std::string display_title(std::string_view title_with_markers);

// Text that reads literally inside a title: every "&" doubled.
std::string escape_mnemonic_markers(std::string_view text);

}  // namespace capsule::menu
