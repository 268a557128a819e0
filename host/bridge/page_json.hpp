#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/result.hpp"
#include "plugin_api/invoke_request.hpp"

namespace capsule::bridge {

// How deeply arrays and objects from a page may nest. Copying and writing a JSON value recurse
// once per level, so a deeper value could exhaust the stack of whichever thread touches it.
inline constexpr int kMaxPageJsonDepth = 128;

// Parses JSON text that a page sent into the value the JSON reader builds. Text nested deeper
// than kMaxPageJsonDepth is refused before any of it is built. The error text is the JSON
// reader's message (which names the line and column) or says how deep the limit is.
Result<nlohmann::json> parse_page_json(std::string_view text);
// parse_page_json for a call's checked body, or for its member: with the check's spare the text
// is read in place.
Result<nlohmann::json> read_call_json(const UnreadJson& body);

// Whether parse_page_json reads `text`, without building anything; the error is the one
// parse_page_json gives. Checking costs a fraction of building the value, so a call can be
// refused before its payload is read. A string with kPageJsonCheckSpare bytes of capacity
// beyond its text is checked in place, any other through a copy.
Result<void> check_page_json(const std::string& text);
inline constexpr std::size_t kPageJsonCheckSpare = 64;

}  // namespace capsule::bridge
