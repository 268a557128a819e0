/*
 * Decides whether a grant applies to a call, through two independent tests: where the calling page
 * comes from, and which window or web view it sits in.
 */
#include "config/permissions/grant.hpp"

#include <algorithm>

namespace capsule::config::permissions {

// Keeps the source text beside the parsed pattern; a bad pattern returns the parser's error.
Result<RemoteContext> RemoteContext::parse(std::string_view pattern_text) {
  auto pattern = UrlPattern::parse(pattern_text);
  if (!pattern) return pattern.error();
  return RemoteContext{std::string(pattern_text), std::move(*pattern)};
}

// Kinds never cross: a local context refuses every remote origin, and a remote context refuses
// local ones before its pattern is tried.
bool context_matches(const ExecutionContext& context, const Origin& origin) {
  if (std::holds_alternative<LocalContext>(context)) {
    return std::holds_alternative<LocalOrigin>(origin);
  }
  const auto* remote = std::get_if<RemoteOrigin>(&origin);
  return remote && std::get<RemoteContext>(context).pattern.matches(remote->url);
}

// An empty list matches nothing, so a grant with both lists empty admits no call.
bool Grant::admits_labels(std::string_view window_label, std::string_view webview_label) const {
  const auto any_matches = [](const std::vector<Glob>& globs, std::string_view label) {
    return std::any_of(globs.begin(), globs.end(),
                       [&](const Glob& glob) { return glob.matches(label); });
  };
  return any_matches(webview_labels, webview_label) || any_matches(window_labels, window_label);
}

}  // namespace capsule::config::permissions
