#pragma once

#include <string>
#include <string_view>

namespace capsule {

// Percent-decodes bytes: "%XY" with two hex digits becomes that byte, every
// other byte (a lone "%" included) stays as it is.
std::string percent_decode(std::string_view input);

bool is_valid_utf8(std::string_view input);

// Decodes UTF-8, replacing each maximal ill-formed subsequence by U+FFFD, the
// way the Encoding Standard's decoder does.
std::string utf8_lossy(std::string_view input);

// The text up to its first `longest` characters, with "…" for the rest when there is more. A
// character is a UTF-8 sequence, or a byte of an ill-formed one; nothing is cut in two.
std::string shortened(std::string_view text, std::size_t longest);

bool ascii_iequals(std::string_view a, std::string_view b);
std::string ascii_lowercase(std::string_view input);

}  // namespace capsule
