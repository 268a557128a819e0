#pragma once

#include "platform/gtk/compat.hpp"

namespace capsule::platform::gtk {

// Style for the program's own widgets, given to the whole screen: the inner nodes of a widget (a
// progress bar's trough, the menu bar in a window) take style only from a provider of the
// screen, so the rules name classes of the program's own. The provider lives as long as the
// program, and new rules may be loaded into it in place of `css`. Once per kind of widget.
GtkCssProvider* add_screen_style(const char* css);

}  // namespace capsule::platform::gtk
