#pragma once

#include <optional>
#include <string_view>

#include "platform/web_view.hpp"

namespace capsule::platform::appkit {

// What a failed main-frame load of WKWebView tells the user, from its NSError's domain and
// code; nothing for a load that was cancelled, handed to a policy, or never the network's
// (a download, a type the engine cannot show, an unknown scheme), which show no error page.
std::optional<LoadFailure> classify_load_error(std::string_view domain, long code);

}  // namespace capsule::platform::appkit
