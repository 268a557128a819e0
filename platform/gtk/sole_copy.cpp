#include "platform/gtk/sole_copy.hpp"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace capsule::platform::gtk {

namespace {

constexpr std::chrono::seconds kRegistrationPatience{3};

// A GApplication that carries the startup id of a launch to the copy it activates: the
// launcher hands the id to the process it starts, and only the window that comes to the
// front may use it.
struct SoleApplication {
  GApplication parent;
  gchar* launch_token;       // this launch's, sent when it activates another copy
  gchar* launch_startup_id;  // likewise
  gchar* startup_id;         // of the activation being emitted
};

struct SoleApplicationClass {
  GApplicationClass parent_class;
};

GApplicationClass* parent_class = nullptr;

void class_init(gpointer type, gpointer);

GType sole_application_type() {
  static const GType type = g_type_register_static_simple(
      G_TYPE_APPLICATION, "CapsuleSoleApplication", sizeof(SoleApplicationClass), class_init,
      sizeof(SoleApplication), nullptr, GTypeFlags{});
  return type;
}

SoleApplication* sole(GApplication* application) {
  return reinterpret_cast<SoleApplication*>(g_type_check_instance_cast(
      reinterpret_cast<GTypeInstance*>(application), sole_application_type()));
}

void add_text(GVariantBuilder* builder, const char* key, const gchar* value) {
  if (value) g_variant_builder_add(builder, "{sv}", key, g_variant_new_string(value));
}

void add_platform_data(GApplication* application, GVariantBuilder* builder) {
  parent_class->add_platform_data(application, builder);
  add_text(builder, "activation-token", sole(application)->launch_token);
  add_text(builder, "desktop-startup-id", sole(application)->launch_startup_id);
}

// Null for a text that is empty or not UTF-8, which a D-Bus string cannot carry.
gchar* text_or_null(const std::string& text) {
  return text.empty() || !g_utf8_validate(text.c_str(), -1, nullptr) ? nullptr
                                                                     : g_strdup(text.c_str());
}

void before_emit(GApplication* application, GVariant* platform_data) {
  parent_class->before_emit(application, platform_data);
  const char* id = nullptr;
  if (!g_variant_lookup(platform_data, "activation-token", "&s", &id)) {
    g_variant_lookup(platform_data, "desktop-startup-id", "&s", &id);
  }
  g_free(sole(application)->startup_id);
  sole(application)->startup_id = g_strdup(id);
}

void after_emit(GApplication* application, GVariant* platform_data) {
  g_clear_pointer(&sole(application)->startup_id, g_free);
  parent_class->after_emit(application, platform_data);
}

void finalize(GObject* object) {
  SoleApplication* application = sole(G_APPLICATION(object));
  g_free(application->launch_token);
  g_free(application->launch_startup_id);
  g_free(application->startup_id);
  G_OBJECT_CLASS(parent_class)->finalize(object);
}

void class_init(gpointer type, gpointer) {
  parent_class = static_cast<GApplicationClass*>(g_type_class_peek_parent(type));
  G_OBJECT_CLASS(type)->finalize = finalize;
  GApplicationClass* application = G_APPLICATION_CLASS(type);
  application->add_platform_data = add_platform_data;
  application->before_emit = before_emit;
  application->after_emit = after_emit;
}

// Registers `application`, giving up once kRegistrationPatience has passed. The bus answers at
// once; another copy answers from its loop, which is idle when it runs well.
bool register_in_time(GApplication* application) {
  const auto cancellable = GObjectRef<GCancellable>::adopt(g_cancellable_new());
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  std::thread deadline([&] {
    std::unique_lock lock(mutex);
    if (!finished.wait_for(lock, kRegistrationPatience, [&] { return done; })) {
      g_cancellable_cancel(cancellable.get());
    }
  });
  const gboolean registered = g_application_register(application, cancellable.get(), nullptr);
  {
    std::lock_guard lock(mutex);
    done = true;
  }
  finished.notify_one();
  deadline.join();
  return registered;
}

}  // namespace

LaunchIds launch_ids_from_environment() {
  const char* token = std::getenv("XDG_ACTIVATION_TOKEN");
  const char* id = std::getenv("DESKTOP_STARTUP_ID");
  return {token ? token : "", id ? id : ""};
}

Result<SoleCopyClaim> claim_sole_copy(const ApplicationIdentity& identity, const LaunchIds& launch,
                                      const std::filesystem::path& data_folder) {
  auto application = GObjectRef<GApplication>::adopt(G_APPLICATION(
      g_object_new(sole_application_type(), "application-id", identity.identifier.c_str(), "flags",
                   G_APPLICATION_DEFAULT_FLAGS, nullptr)));
  sole(application.get())->launch_token = text_or_null(launch.activation_token);
  sole(application.get())->launch_startup_id = text_or_null(launch.startup_id);
  // Without a session bus the registration succeeds as a copy of its own. Where it fails, or a
  // copy that holds the name does not answer (stopped, or hung in its loop), the data folder's
  // lock alone decides.
  const bool registered = register_in_time(application.get());
  GDBusConnection* bus =
      registered ? g_application_get_dbus_connection(application.get()) : nullptr;
  if (registered && g_application_get_is_remote(application.get())) {
    g_application_activate(application.get());
    // The call expects no answer; it must be on its way before the process ends.
    if (bus) g_dbus_connection_flush_sync(bus, nullptr, nullptr);
    return SoleCopyClaim(OtherCopy{});
  }
  if (!bus) application.reset();
  auto lock = FileLock::try_take(data_folder / "instance.lock");
  if (!lock) return lock.error();
  if (!lock->has_value()) {
    return SoleCopyClaim(OtherCopy{data_folder.string()});
  }
  return SoleCopyClaim(SoleCopy{std::move(application), std::move(**lock)});
}

std::string activation_startup_id(GApplication* application) {
  const gchar* id = sole(application)->startup_id;
  return id ? id : "";
}

}  // namespace capsule::platform::gtk
