#pragma once

#include <string>
#include <string_view>

namespace capsule {

// The URL Standard's percent-encode sets. Each contains the C0 controls and every byte above
// U+007E, so the UTF-8 of any non-ASCII code point is always encoded.
enum class PercentEncodeSet { kC0Control, kFragment, kQuery, kSpecialQuery, kPath, kUserinfo };

bool needs_percent_encoding(unsigned char byte, PercentEncodeSet set);

// Appends a byte of UTF-8 to `out`, as "%XY" when `set` contains it.
void append_percent_encoded(std::string& out, char byte, PercentEncodeSet set);
void append_percent_encoded(std::string& out, std::string_view utf8, PercentEncodeSet set);

}  // namespace capsule
