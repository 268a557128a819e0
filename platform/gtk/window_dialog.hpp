#pragma once

#include <string>

#include "platform/gtk/compat.hpp"
#include "platform/window.hpp"

namespace capsule::platform::gtk {

// A message dialog of `owner`'s, with `text` as its heading, titled with the application's name.
// It stands over the window and goes with it, modal to nothing but itself, so that the window's
// close button and menu keep working while it is up, and it passes the window the keys of Quit
// and Close Window, which then act as they would from the window. Its texts break anywhere a
// line is full, so that a long word cannot stretch it past the screen.
GtkMessageDialog* new_window_dialog(Window::Native& owner, GtkMessageType type,
                                    const std::string& text);

}  // namespace capsule::platform::gtk
