/*
 * Probes device nodes for a usable GPU and, when there is none, sets an engine variable in this
 * process's environment, keeping its name so that launched programs can be started without it.
 */
#include "platform/gtk/gpu_device.hpp"

#include <glib.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace capsule::platform::gtk {

namespace {

std::vector<const char*>& set_for_the_engine() {
  static std::vector<const char*> names;
  return names;
}

bool can_open(const std::filesystem::path& device) {
  return access(device.c_str(), R_OK | W_OK) == 0;
}

}  // namespace

bool has_gpu_device() {
  std::error_code error;
  // A missing or unreadable /dev/dri sets the error and ends the loop, so the NVIDIA check still
  // runs.
  for (std::filesystem::directory_iterator entry("/dev/dri", error), end; !error && entry != end;
       entry.increment(error)) {
    if (entry->path().filename().string().starts_with("renderD") && can_open(entry->path())) {
      return true;
    }
  }
  // Without nvidia-drm the NVIDIA driver has no render node but still drives its GPUs.
  return can_open("/dev/nvidiactl");
}

void disable_compositing_without_gpu() {
  constexpr const char* kName = "WEBKIT_DISABLE_COMPOSITING_MODE";
  if (g_getenv(kName) != nullptr || has_gpu_device()) return;
  g_setenv(kName, "1", TRUE);
  // Listed only when set here: a value inherited from outside still reaches launched programs.
  set_for_the_engine().push_back(kName);
}

const std::vector<const char*>& engine_only_environment() { return set_for_the_engine(); }

}  // namespace capsule::platform::gtk
