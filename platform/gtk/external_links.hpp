#pragma once

#include <string>

#include "platform/gtk/compat.hpp"
#include "platform/gtk/gobject.hpp"
#include "platform/window.hpp"

namespace capsule::platform::gtk {

// Links the user followed to a scheme the engine cannot show (mailto:, tel: …): the window asks
// whether the desktop's default application for the scheme may have the link, and hands it
// over only on Open. One question at a time. Main thread only.
class ExternalLinks {
 public:
  explicit ExternalLinks(Window::Native& window) : window_(window) {}
  ExternalLinks(const ExternalLinks&) = delete;
  ExternalLinks& operator=(const ExternalLinks&) = delete;
  ~ExternalLinks();

  // Asks about `uri`, unless a question is up already or no application takes its scheme.
  void offer(const std::string& uri);

 private:
  void on_response(GtkDialog*, gint response);
  void on_destroy(GtkWidget*);

  Window::Native& window_;
  GtkWidget* question_ = nullptr;  // destroyed with the window at the latest
  std::string uri_;
  SignalConnections signals_;
};

}  // namespace capsule::platform::gtk
