#pragma once

#include <optional>

#include "platform/gtk/compat.hpp"
#include "platform/web_view.hpp"

namespace capsule::platform::gtk {

// What a failed main-frame load means to the user, from the engine's error. Nothing for a load
// that was stopped or refused on purpose (cancelled, turned into a download, refused by a
// policy decision, a scheme the engine does not load): the view keeps what it shows.
std::optional<LoadFailure> classify_load_error(GQuark domain, int code, bool network_available);

}  // namespace capsule::platform::gtk
