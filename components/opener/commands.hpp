#pragma once

#include <functional>

#include "base/result.hpp"
#include "components/opener/opener_scope.hpp"
#include "components/opener/system_opener.hpp"
#include "plugin_api/command_args.hpp"

namespace capsule::components::opener {

// The scopes of the grants that admitted the call and the opener's global scope; read only by
// the commands that check them.
using ScopeSource = std::function<Result<OpenerScopes>()>;

// Payload `url` (text) and optional `with` (an application).
Result<void> open_url(const plugin_api::CommandArgs& args, const ScopeSource& scopes,
                      SystemOpener& opener);
// Payload `path` (text) and optional `with`.
Result<void> open_path(const plugin_api::CommandArgs& args, const ScopeSource& scopes,
                       SystemOpener& opener);
// Payload `paths` (list of texts, at least one); each path must exist and be in the scope.
Result<void> reveal_item_in_dir(const plugin_api::CommandArgs& args, const ScopeSource& scopes,
                                SystemOpener& opener);

}  // namespace capsule::components::opener
