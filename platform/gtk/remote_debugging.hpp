#pragma once

namespace capsule::platform::gtk {

// The engine serves a remote inspector of every page on any address that WEBKIT_INSPECTOR_SERVER
// or WEBKIT_INSPECTOR_HTTP_SERVER names, whether developer extras are on or not: anyone who can
// reach that address could read and drive the page, its invoke key included. The program takes
// no settings from its environment, so both are removed before the engine starts. It sets the
// environment, so it runs before any other thread.
void refuse_remote_debugging();

}  // namespace capsule::platform::gtk
