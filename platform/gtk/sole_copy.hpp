#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "base/file_lock.hpp"
#include "base/result.hpp"
#include "platform/application.hpp"
#include "platform/gtk/compat.hpp"
#include "platform/gtk/gobject.hpp"

namespace capsule::platform::gtk {

// What makes this process the application's one running copy for the user: its name on the
// session bus, where a later launch finds it and asks it to come to the front ("activate"),
// and the lock on the data folder, which keeps a second engine off the website data store
// even where no session bus joins the two launches.
struct SoleCopy {
  GObjectRef<GApplication> application;  // empty without a session bus
  FileLock data_lock;
};

// What the desktop gave this launch to tell it apart: the window that answers it may take the
// focus. Read before the toolkit starts, which takes DESKTOP_STARTUP_ID out of the environment.
struct LaunchIds {
  std::string activation_token;  // XDG_ACTIVATION_TOKEN, Wayland
  std::string startup_id;        // DESKTOP_STARTUP_ID, X11 startup notification
};
LaunchIds launch_ids_from_environment();

// Registers `identity.identifier` on the session bus, then locks `data_folder`. A copy
// already on the bus is activated, with `launch`, and the result says so without a folder; a
// copy that holds the folder gives it. A registration that fails, or does not end within a few
// seconds, leaves the folder's lock to decide alone.
using SoleCopyClaim = std::variant<SoleCopy, OtherCopy>;
Result<SoleCopyClaim> claim_sole_copy(const ApplicationIdentity& identity, const LaunchIds& launch,
                                      const std::filesystem::path& data_folder);

// The startup notification id (X11) or activation token (Wayland) that came with the
// activation being handled; empty when the launch gave none.
std::string activation_startup_id(GApplication* application);

}  // namespace capsule::platform::gtk
