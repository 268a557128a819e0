/*
 * Finds and replaces headers by scanning the list in order, matching names without regard to case.
 */
#include "base/http.hpp"

#include <algorithm>

#include "base/text.hpp"

namespace capsule {

std::optional<std::string_view> HttpHeaders::get(std::string_view name) const {
  for (const auto& [key, value] : entries_) {
    // The first match wins. The view points into `entries_`, so a later `set` or `add` may leave
    // it dangling.
    if (ascii_iequals(key, name)) return value;
  }
  return std::nullopt;
}

void HttpHeaders::set(std::string_view name, std::string_view value) {
  std::erase_if(entries_, [&](const Entry& entry) { return ascii_iequals(entry.first, name); });
  entries_.emplace_back(std::string(name), std::string(value));
}

}  // namespace capsule
