#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/glob.hpp"
#include "base/result.hpp"
#include "base/url_pattern.hpp"
#include "config/permissions/origin.hpp"

namespace capsule::config::permissions {

struct LocalContext {};

struct RemoteContext {
  std::string pattern_text;
  UrlPattern pattern;

  static Result<RemoteContext> parse(std::string_view pattern_text);
};

// Where a grant applies: pages of the local scheme, or remote pages whose URL matches.
using ExecutionContext = std::variant<LocalContext, RemoteContext>;

bool context_matches(const ExecutionContext& context, const Origin& origin);

// One entry in a command's list of the allowed-command or denied-command table.
struct Grant {
  std::optional<std::uint64_t> scope_id;
  std::vector<Glob> window_labels;
  std::vector<Glob> webview_labels;
  ExecutionContext context;

  // The web view's label is asked first; the window's label admits the call when it does not.
  bool admits_labels(std::string_view window_label, std::string_view webview_label) const;
};

}  // namespace capsule::config::permissions
