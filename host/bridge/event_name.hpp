#pragma once

#include <string_view>

namespace capsule::host::bridge {

inline constexpr std::string_view kInvalidEventName =
    "Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`.";

// True when every character of the UTF-8 text is alphanumeric in Unicode's
// sense (the Alphabetic property, or a number of any kind) or one of "-/:_".
// The empty name is valid; text that is not UTF-8 is not.
bool is_valid_event_name(std::string_view name);

}  // namespace capsule::host::bridge
