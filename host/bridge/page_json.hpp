#pragma once

#include <cstddef>
#include <string>

#include "base/result.hpp"
#include "plugin_api/json_document.hpp"

namespace capsule::host::bridge {

// How deeply arrays and objects from a page may nest. Copying and writing a JSON value recurse
// once per level, so a deeper value could exhaust the stack of whichever thread touches it.
inline constexpr int kMaxPageJsonDepth = 128;

// Room past a text's end that lets the parser read the text where it is, instead of copying it
// into a padded buffer of its own first.
inline constexpr std::size_t kPageJsonSpare = 64;

// Parses JSON text that a page sent into a document of its own, which the call then carries to
// its plugin: one parse per call. Text nested deeper than kMaxPageJsonDepth is refused before
// any of it is built. The error text is the JSON reader's message (which names the line and
// column) or says how deep the limit is. The checker that parses refuses some text that the
// reader takes (integers beyond 64 bits, objects at the depth limit, a NUL byte after the
// value): that text is read by the reader, and its value written into the document.
Result<plugin_api::JsonDocument> parse_page_json(const std::string& text);

}  // namespace capsule::host::bridge
