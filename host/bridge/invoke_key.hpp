#pragma once

#include <string>
#include <string_view>

namespace capsule::host::bridge {

// A new key for this launch: 16 bytes of the OS random source as 20 Z85
// characters. A random source that fails is fatal.
std::string make_invoke_key();

// Compares in time that depends only on the lengths, so a page cannot find the
// key by timing its guesses.
bool keys_equal(std::string_view a, std::string_view b);

}  // namespace capsule::host::bridge
