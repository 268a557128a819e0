#include "platform/application.hpp"

#include <algorithm>

#include "platform/gtk/application_native.hpp"
#include "platform/gtk/compat.hpp"
#include "platform/gtk/gpu_device.hpp"
#include "platform/gtk/main_thread.hpp"
#include "platform/gtk/menu_conventions.hpp"
#include "platform/gtk/private_folders.hpp"
#include "platform/gtk/remote_debugging.hpp"
#include "platform/gtk/web_context.hpp"
#include "platform/gtk/web_sandbox.hpp"
#include "platform/gtk/window_icons.hpp"
#include "platform/gtk/window_native.hpp"
#include "platform/guard.hpp"
#include "platform/main_thread.hpp"

namespace capsule::platform {

namespace {

const char* text_of(const std::optional<std::string>& value) {
  return value ? value->c_str() : nullptr;
}

gtk::GObjectRef<GdkPixbuf> pixbuf_of(const AboutIcon& icon) {
  GBytes* bytes = g_bytes_new(icon.rgba.data(), icon.rgba.size());
  auto pixbuf = gtk::GObjectRef<GdkPixbuf>::adopt(
      gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(icon.width),
                                static_cast<int>(icon.height), static_cast<int>(icon.width) * 4));
  g_bytes_unref(bytes);
  return pixbuf;
}

}  // namespace

Result<std::unique_ptr<Application>> Application::create(const ApplicationIdentity& identity) {
  gtk::claim_main_thread();
  auto native = std::make_unique<Native>(identity);
  // The window class and the Wayland app id both name the desktop entry.
  g_set_prgname(identity.identifier.c_str());
  gdk_set_program_class(identity.identifier.c_str());
  g_set_application_name(identity.name.c_str());
  // Native Wayland where a compositor runs, even with XWayland's DISPLAY beside it: sharp under
  // fractional scaling. GDK_BACKEND still chooses first.
  gdk_set_allowed_backends("wayland,x11");
  native->launch = gtk::launch_ids_from_environment();
  gtk::disable_compositing_without_gpu();
  gtk::refuse_remote_debugging();
  // Never hand the toolkit argv: the program ignores its command line.
  if (!gtk_init_check(nullptr, nullptr)) {
    return make_error("cannot open a display: no X11 or Wayland display is available");
  }
  // Pango loads the font configuration on a thread of its own from the moment the font map
  // exists. Creating it now overlaps that with the engine's start-up; otherwise the first
  // text measured, the menu bar's, waits for it.
  pango_cairo_font_map_get_default();
  // The icon the package installs into the icon theme under the program's identifier.
  gtk_window_set_default_icon_name(identity.identifier.c_str());
  return std::unique_ptr<Application>(new Application(std::move(native)));
}

Application::Application(std::unique_ptr<Native> native) : native_(std::move(native)) {}

Application::~Application() { gtk::require_main_thread(); }

Result<std::optional<OtherCopy>> Application::become_sole_copy() {
  gtk::require_main_thread();
  // The web views' data store is named by the identifier too.
  auto claim = gtk::claim_sole_copy(native_->identity, native_->launch,
                                    gtk::website_data_folder(native_->identity.identifier));
  if (!claim) return claim.error();
  if (auto* other = std::get_if<OtherCopy>(&*claim)) return std::optional<OtherCopy>(*other);
  native_->sole_copy = std::get<gtk::SoleCopy>(std::move(*claim));
  // For the first web view, beside the rest of start-up.
  gtk::start_web_sandbox_trial();
  if (GApplication* application = native_->sole_copy->application.get()) {
    native_->signals.connect<&Native::on_activate>(application, "activate", native_.get());
  }
  return std::optional<OtherCopy>();
}

void Application::run(std::function<void()> on_ready) {
  gtk::require_main_thread();
  post_to_main_thread(std::move(on_ready));
  gtk_main();
  // What the engine created during the run gets the private modes too.
  gtk::tighten_private_folders();
  // A launch from now on finds no copy to bring forward; the data folder stays locked until
  // the process ends.
  if (native_->sole_copy) {
    native_->signals.disconnect_all();
    native_->sole_copy->application.reset();
  }
  if (auto failure = take_held_failure()) std::rethrow_exception(failure);
}

void Application::quit() {
  gtk::require_main_thread();
  native_->quit();
}

std::string Application::name() const {
  gtk::require_main_thread();
  const char* name = g_get_application_name();
  return name ? name : "";
}

void Application::set_menu(Menu menu) {
  gtk::require_main_thread();
  native_->menu = gtk::linux_menu(menu);
}

void Application::set_default_window_icon(std::span<const std::uint8_t> rgba, std::uint32_t width,
                                          std::uint32_t height) {
  gtk::require_main_thread();
  native_->default_icon = gtk::GObjectRef<GdkPixbuf>::adopt(gdk_pixbuf_new_from_data(
      rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(width), static_cast<int>(height),
      static_cast<int>(width) * 4, nullptr, nullptr));
  // Beside it the packaged artwork's other sizes, so that no desktop scales a 32 px image.
  native_->packaged_icons = gtk::packaged_window_icons();
  GList* icons = g_list_prepend(nullptr, native_->default_icon.get());
  for (const auto& icon : native_->packaged_icons) {
    if (gdk_pixbuf_get_width(icon.get()) != static_cast<int>(width)) {
      icons = g_list_prepend(icons, icon.get());
    }
  }
  gtk_window_set_default_icon_list(icons);
  g_list_free(icons);
}

void Application::Native::quit() {
  if (gtk_main_level() > 0) gtk_main_quit();
}

void Application::Native::quit_asking_pages() { ask_next_page(windows); }

void Application::Native::ask_next_page(std::vector<Window::Native*> remaining) {
  // Windows closed meanwhile have nothing to ask.
  std::erase_if(remaining, [this](Window::Native* window) {
    return std::find(windows.begin(), windows.end(), window) == windows.end();
  });
  if (remaining.empty()) {
    quit();
    return;
  }
  Window::Native* next = remaining.front();
  remaining.erase(remaining.begin());
  next->ask_page_to_leave([this, remaining = std::move(remaining)](bool leave) mutable {
    if (leave) ask_next_page(std::move(remaining));
  });
}

void Application::Native::on_activate(GApplication* application) {
  for (Window::Native* window : windows) {
    // A window still starting up shows itself in front.
    if (!window->shown || window->destroyed) continue;
    window->bring_to_front(gtk::activation_startup_id(application));
    return;
  }
}

void Application::Native::show_about(GtkWindow* parent, const std::optional<AboutData>& about) {
  const AboutData shown = about.value_or(AboutData{});
  const char* fallback = g_get_application_name();
  const std::string name = shown.name.value_or(fallback ? fallback : "");
  // Without a logo the panel shows the default window icon.
  const auto logo = shown.icon ? pixbuf_of(*shown.icon) : gtk::GObjectRef<GdkPixbuf>();
  gtk_show_about_dialog(parent, "program-name", name.c_str(), "version", text_of(shown.version),
                        "copyright", text_of(shown.copyright), "comments", text_of(shown.comments),
                        "website", text_of(shown.website), "license", text_of(shown.license),
                        "logo", logo.get(), nullptr);
}

}  // namespace capsule::platform
