#pragma once

namespace capsule::platform::gtk {

// Whether this process can open a GPU: a DRM render node, or the NVIDIA driver's control
// device. Without either, every GL the engine gets is a software rasterizer.
bool has_gpu_device();

}  // namespace capsule::platform::gtk
