// The desktop through GIO: desktop entries and the user's MIME defaults for opening, the
// freedesktop FileManager1 interface on the session bus for showing items.
//
// Commands call this on worker threads, which may wait. GIO's blocking calls are thread-safe and
// need no main context, and the command learns whether the program started before it answers;
// the asynchronous launch_default_for_uri would need a main context to report to, and differs
// only inside a sandbox, where it goes through the portal. The default handler is looked up as
// that function looks it up, but launched here: only the desktop-entry launcher lets the program
// leave this process's session, signal mask and standard streams behind.
#include "platform/desktop.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include <fmt/format.h>
#include <gio/gdesktopappinfo.h>

#include "platform/gtk/application_choice.hpp"
#include "platform/gtk/gobject.hpp"
#include "platform/gtk/gpu_device.hpp"

namespace capsule::platform {

namespace {

using gtk::GErrorPtr;
using gtk::GObjectRef;

// Long enough for a file manager that D-Bus starts on demand; short enough not to hold a
// worker thread (and the program's exit, which waits for the workers) for long.
constexpr int kFileManagerTimeoutMs = 5000;

Error failure(std::string_view what, GError* raw) {
  const GErrorPtr error(raw);
  return make_error(fmt::format("{}: {}", what, error ? error->message : "unknown error"));
}

// In the started program, before it executes: whatever the launching worker thread blocked or
// this process ignored is not the program's business, nor is this process's session.
void detach_child(gpointer) {
  setsid();
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    sigaction(signal_number, &default_action, nullptr);
  }
}

class DevNull {
 public:
  DevNull() : fd_(::open("/dev/null", O_RDWR | O_CLOEXEC)) {}
  ~DevNull() {
    if (fd_ >= 0) ::close(fd_);
  }
  DevNull(const DevNull&) = delete;
  DevNull& operator=(const DevNull&) = delete;

  int get() const { return fd_; }

 private:
  int fd_;
};

struct AppListFree {
  void operator()(GList* list) const { g_list_free_full(list, g_object_unref); }
};
using AppList = std::unique_ptr<GList, AppListFree>;

std::string text_or_empty(const char* text) { return text != nullptr ? text : ""; }

// Applications made from a file rather than found installed have no id.
std::string application_id(GAppInfo* app) {
  const char* id = g_app_info_get_id(app);
  return id != nullptr ? id : text_or_empty(g_app_info_get_name(app));
}

Result<void> launch(GAppInfo* app, const std::string& uri) {
  if (!G_IS_DESKTOP_APP_INFO(app)) {
    return make_error(fmt::format("application `{}` has no desktop entry", application_id(app)));
  }
  const DevNull null;
  if (null.get() < 0) {
    return make_error(
        fmt::format("failed to open /dev/null: {}", std::generic_category().message(errno)));
  }
  GList uris{const_cast<char*>(uri.c_str()), nullptr, nullptr};
  const auto context = GObjectRef<GAppLaunchContext>::adopt(g_app_launch_context_new());
  for (const char* name : gtk::engine_only_environment()) {
    g_app_launch_context_unsetenv(context.get(), name);
  }
  GError* error = nullptr;
  // Without G_SPAWN_DO_NOT_REAP_CHILD, GLib starts the program through an intermediate child
  // that ends at once, so nothing is left here to reap.
  const gboolean started = g_desktop_app_info_launch_uris_as_manager_with_fds(
      G_DESKTOP_APP_INFO(app), &uris, context.get(), G_SPAWN_SEARCH_PATH, detach_child, nullptr, nullptr,
      nullptr, null.get(), null.get(), null.get(), &error);
  if (!started) return failure(fmt::format("failed to start {}", application_id(app)), error);
  return {};
}

class GioDesktop final : public Desktop {
 public:
  Result<void> open(const std::string& uri) override {
    // The handler of the URI's scheme, else the one of the file's type: as
    // g_app_info_launch_default_for_uri chooses.
    const auto file = GObjectRef<GFile>::adopt(g_file_new_for_uri(uri.c_str()));
    GError* error = nullptr;
    const auto app =
        GObjectRef<GAppInfo>::adopt(g_file_query_default_handler(file.get(), nullptr, &error));
    if (!app) return failure(fmt::format("no application opens {}", uri), error);
    return launch(app.get(), uri);
  }

  Result<void> open_with(const std::string& application, const std::string& uri) override {
    const AppList all(g_app_info_get_all());
    std::vector<gtk::InstalledApplication> installed;
    std::vector<GAppInfo*> apps;
    for (GList* item = all.get(); item != nullptr; item = item->next) {
      auto* app = static_cast<GAppInfo*>(item->data);
      installed.push_back({application_id(app), text_or_empty(g_app_info_get_name(app)),
                           text_or_empty(g_app_info_get_executable(app)),
                           g_app_info_supports_files(app) != FALSE,
                           g_app_info_supports_uris(app) != FALSE});
      apps.push_back(app);
    }
    auto chosen = gtk::choose_application(installed, application);
    if (!chosen) return chosen.error();
    if (auto opens = gtk::check_opens(installed[*chosen], uri); !opens) return opens.error();
    return launch(apps[*chosen], uri);
  }

  Result<void> show_items(const std::vector<std::string>& uris) override {
    GError* error = nullptr;
    const auto bus =
        GObjectRef<GDBusConnection>::adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error));
    if (!bus) return failure("no session bus", error);
    GVariantBuilder items;
    g_variant_builder_init(&items, G_VARIANT_TYPE_STRING_ARRAY);
    for (const std::string& uri : uris) {
      if (!g_utf8_validate(uri.data(), static_cast<gssize>(uri.size()), nullptr)) {
        g_variant_builder_clear(&items);
        return make_error(fmt::format("URI {} is not UTF-8", uri));
      }
      g_variant_builder_add(&items, "s", uri.c_str());
    }
    GVariant* const reply = g_dbus_connection_call_sync(
        bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
        "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(ass)", &items, ""),
        G_VARIANT_TYPE_UNIT, G_DBUS_CALL_FLAGS_NONE, kFileManagerTimeoutMs, nullptr, &error);
    if (reply == nullptr) return failure("the file manager did not show the items", error);
    g_variant_unref(reply);
    return {};
  }
};

}  // namespace

std::shared_ptr<Desktop> system_desktop() { return std::make_shared<GioDesktop>(); }

}  // namespace capsule::platform
