#pragma once

#include <string>

namespace capsule::platform::gtk {

// Lays out `text` on a worker thread, in a font map of its own with the screen's font
// settings, so that the fonts it needs are matched, opened and shaped while the main thread
// is busy starting the engine. Main thread; only the first call starts a worker.
void warm_up_fonts(std::string text);

// Waits for the worker and makes its font map the main thread's default, which the
// toolkit's text then uses. Main thread, before the first text is measured; later calls
// do nothing.
void adopt_warm_fonts();

}  // namespace capsule::platform::gtk
