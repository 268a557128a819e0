#include "platform/response_policy.hpp"

namespace capsule::platform {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t'; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

bool is_attachment(std::string_view content_disposition) {
  const std::string_view type = trimmed(content_disposition.substr(0, content_disposition.find(';')));
  if (type.empty()) return !trimmed(content_disposition).empty();
  return !equals_ignoring_case(type, "inline");
}

bool shows_response(std::string_view content_disposition, bool type_is_shown) {
  return type_is_shown && !is_attachment(content_disposition);
}

}  // namespace capsule::platform
