#include "platform/event_loop.hpp"

#include "platform/gtk/compat.hpp"
#include "platform/gtk/guard.hpp"
#include "platform/gtk/main_thread.hpp"
#include "platform/main_thread.hpp"

namespace capsule::platform {

namespace {

class GtkEventLoop final : public EventLoop {
 public:
  void run(std::function<void()> on_ready) override {
    post_to_main_thread(std::move(on_ready));
    gtk_main();
    if (auto failure = gtk::take_held_failure()) std::rethrow_exception(failure);
  }

  void quit() override {
    if (gtk_main_level() > 0) gtk_main_quit();
  }

  std::string application_name() const override {
    const char* name = g_get_application_name();
    return name ? name : "";
  }
};

}  // namespace

Result<std::unique_ptr<EventLoop>> EventLoop::create(const ApplicationIdentity& identity) {
  gtk::claim_main_thread();
  // The window class and the Wayland app id both name the desktop entry.
  g_set_prgname(identity.identifier.c_str());
  gdk_set_program_class(identity.identifier.c_str());
  g_set_application_name(identity.name.c_str());
  // Native Wayland ignores window positions and has no primary monitor.
  gdk_set_allowed_backends("x11,wayland");
  // Never hand the toolkit argv: the program ignores its command line.
  if (!gtk_init_check(nullptr, nullptr)) {
    return make_error("cannot open a display: no X11 or Wayland display is available");
  }
  // Pango loads the font configuration on a thread of its own from the moment the font map
  // exists. Creating it now overlaps that with the engine's start-up; otherwise the first
  // text measured, the menu bar's, waits for it.
  pango_cairo_font_map_get_default();
  return std::unique_ptr<EventLoop>(new GtkEventLoop());
}

}  // namespace capsule::platform
