#pragma once

#include <variant>

#include "base/url.hpp"

namespace capsule::config::permissions {

// A call from the local scheme's page or a registered custom scheme.
struct LocalOrigin {};

// A call from a document loaded over the network.
struct RemoteOrigin {
  Url url;
};

using Origin = std::variant<LocalOrigin, RemoteOrigin>;

}  // namespace capsule::config::permissions
