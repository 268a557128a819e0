#pragma once

#include <vector>

namespace capsule::platform::gtk {

// Whether this process can open a GPU: a DRM render node, or the NVIDIA driver's control
// device. Without either, every GL the engine gets is a software rasterizer.
bool has_gpu_device();

// Without a GPU, tells the engine before it starts that it will not composite; otherwise the
// web context sets up a software GL that the web view's policy then never uses, on the main
// thread before the web process is spawned. A value already in the environment is kept. It
// sets the environment, so it runs before any other thread.
void disable_compositing_without_gpu();

// The variables this process set for its own engine; programs it starts do not inherit them.
const std::vector<const char*>& engine_only_environment();

}  // namespace capsule::platform::gtk
