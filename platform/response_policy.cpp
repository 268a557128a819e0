/*
 * Decides from the Content-Disposition header and the engine's support for the type whether a
 * response is shown.
 */
#include "platform/response_policy.hpp"

#include "base/text.hpp"

namespace capsule::platform {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

bool is_attachment(std::string_view content_disposition) {
  const std::string_view type = trimmed(content_disposition.substr(0, content_disposition.find(';')));
  // A value with parameters but no type, such as "; filename=a.pdf", still counts as an
  // attachment; a blank one does not.
  if (type.empty()) return !trimmed(content_disposition).empty();
  return !ascii_iequals(type, "inline");
}

bool shows_response(std::string_view content_disposition, bool type_is_shown) {
  return type_is_shown && !is_attachment(content_disposition);
}

}  // namespace capsule::platform
