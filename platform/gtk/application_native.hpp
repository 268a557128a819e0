#pragma once

#include <optional>
#include <vector>

#include "platform/application.hpp"
#include "platform/gtk/compat.hpp"
#include "platform/gtk/gobject.hpp"
#include "platform/gtk/quit_signals.hpp"
#include "platform/gtk/sole_copy.hpp"
#include "platform/window.hpp"

namespace capsule::platform {

// What the application holds for its windows: the menu each new one shows, their default icon,
// and the live windows, for the menu items that act on all of them; and its claim to be the
// only copy running, through which later launches bring the first window to the front. The
// signals that end a program quit it as the Quit item does.
struct Application::Native {
  explicit Native(ApplicationIdentity application_identity)
      : identity(std::move(application_identity)) {}

  // Ends the loop, if it runs.
  void quit();
  // The Quit item: each window's page in turn is asked whether it may be left, and the loop
  // ends once all may; a page the user stays on keeps the application running.
  void quit_asking_pages();
  // The About panel, over `parent`, with what `about` gives and the application's name else.
  void show_about(GtkWindow* parent, const std::optional<AboutData>& about);

  // A later launch's activation: the first shown window comes to the front.
  void on_activate(GApplication* application);

  void ask_next_page(std::vector<Window::Native*> remaining);

  ApplicationIdentity identity;
  gtk::LaunchIds launch;
  Menu menu;  // as a Linux desktop shows it
  gtk::GObjectRef<GdkPixbuf> default_icon;
  std::vector<gtk::GObjectRef<GdkPixbuf>> packaged_icons;
  std::vector<Window::Native*> windows;  // in the order they were created
  std::optional<gtk::SoleCopy> sole_copy;
  gtk::SignalConnections signals;
  gtk::QuitSignals quit_signals{[this] { quit(); }};
};

}  // namespace capsule::platform
