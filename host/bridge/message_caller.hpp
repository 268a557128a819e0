#pragma once

#include <functional>

#include "base/result.hpp"
#include "base/url.hpp"
#include "plugin_api/webview_handle.hpp"

namespace capsule::host::bridge {

// The caller of a call on the script-message transport: the main frame's running document,
// known by the URL it was committed with. The active URL stands in for it only within the
// same origin (it then follows the document's own history changes). While a main-frame load
// is between start and commit, a remote document is refused: the host cannot tell it from
// the page on its way in. `is_local` tells a local caller from a remote one.
Result<Url> message_caller(const plugin_api::MainFrame& frame,
                           const std::function<bool(const Url&)>& is_local);

}  // namespace capsule::host::bridge
