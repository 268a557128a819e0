#pragma once

#include "host/app/app.hpp"

namespace capsule {

// Sets the main window's title to the product name once the window exists.
Result<void> set_main_window_title(host::App& app);

}  // namespace capsule
