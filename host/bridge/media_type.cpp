/*
 * Reduces a media type to its lower-case essence by trimming whitespace, cutting off parameters
 * and requiring both halves to be non-empty tokens.
 */
#include "host/bridge/media_type.hpp"

#include "base/text.hpp"

namespace capsule::host::bridge {

namespace {

bool is_http_whitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool is_token_char(char c) {
  if (c >= '0' && c <= '9') return true;
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool is_token(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!is_token_char(c)) return false;
  }
  return true;
}

std::string_view trim_end(std::string_view text) {
  while (!text.empty() && is_http_whitespace(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && is_http_whitespace(text.front())) text.remove_prefix(1);
  return trim_end(text);
}

}  // namespace

std::optional<std::string> media_type_essence(std::string_view text) {
  text = trim(text);
  const auto slash = text.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view type = text.substr(0, slash);
  std::string_view subtype = text.substr(slash + 1);
  // With no semicolon, find gives npos and substr keeps the whole rest. For "Text/HTML ;
  // charset=utf-8" the subtype is cut to "HTML " and trimmed to "HTML", which ends as "text/html".
  subtype = trim_end(subtype.substr(0, subtype.find(';')));
  // Whitespace next to the slash is not trimmed, so "text /html" fails here, as does "text/" with
  // its empty subtype.
  if (!is_token(type) || !is_token(subtype)) return std::nullopt;
  std::string essence = ascii_lowercase(type);
  essence.push_back('/');
  essence.append(ascii_lowercase(subtype));
  return essence;
}

}  // namespace capsule::host::bridge
