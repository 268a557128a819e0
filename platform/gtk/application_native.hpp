#pragma once

#include <optional>
#include <vector>

#include "platform/application.hpp"
#include "platform/gtk/compat.hpp"
#include "platform/gtk/gobject.hpp"
#include "platform/window.hpp"

namespace capsule::platform {

// What the application holds for its windows: the menu each new one shows, their default icon,
// and the live windows, for the menu items that act on all of them.
struct Application::Native {
  // Ends the loop, if it runs.
  void quit();
  // The About panel, over `parent`, with what `about` gives and the application's name else.
  void show_about(GtkWindow* parent, const std::optional<AboutData>& about);

  Menu menu;  // as a Linux desktop shows it
  gtk::GObjectRef<GdkPixbuf> default_icon;
  std::vector<gtk::GObjectRef<GdkPixbuf>> packaged_icons;
  std::vector<Window::Native*> windows;  // in the order they were created
};

}  // namespace capsule::platform
