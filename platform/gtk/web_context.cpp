#include "platform/gtk/web_context.hpp"

#include <cstdio>
#include <map>
#include <set>

#include "platform/gtk/gobject.hpp"
#include "platform/gtk/private_folders.hpp"
#include "platform/gtk/scheme_request.hpp"
#include "platform/gtk/web_sandbox.hpp"
#include "platform/guard.hpp"
#include "platform/user_locale.hpp"

namespace capsule::platform::gtk {

namespace {

std::map<WebKitWebView*, std::vector<CustomScheme>>& scheme_handlers() {
  static std::map<WebKitWebView*, std::vector<CustomScheme>> handlers;
  return handlers;
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
  // No download is ever saved.
  webkit_download_cancel(download);
}

// Null once the requesting view has let go of its handlers.
const CustomScheme* find_scheme(WebKitURISchemeRequest* request, std::string_view scheme) {
  auto& handlers = scheme_handlers();
  auto view = handlers.find(webkit_uri_scheme_request_get_web_view(request));
  if (view == handlers.end()) return nullptr;
  for (const CustomScheme& custom : view->second) {
    if (custom.name == scheme) return &custom;
  }
  return nullptr;
}

void on_scheme_request(WebKitURISchemeRequest* request, gpointer scheme_name) {
  // From here on the request is finished exactly once: by its handler's answer, or with a
  // network error when there is no handler, the handler fails, or it lets the responder go.
  SchemeResponder responder = scheme_responder(request);
  guarded([&] {
    const std::string scheme = static_cast<const char*>(scheme_name);
    const CustomScheme* custom = find_scheme(request, scheme);
    if (!custom) return;
    // The view may go while the body is read.
    auto handler_remains = [request = GObjectRef<WebKitURISchemeRequest>::retain(request), scheme] {
      return find_scheme(request.get(), scheme) != nullptr;
    };
    custom->handler(read_scheme_request(request), request_body(request, std::move(handler_remains)),
                    responder);
  });
}

// Before the first web process starts. The engine adds what a web process needs itself, and
// the host gives pages nothing of its own to read; only the C library's locales, where the user
// keeps them elsewhere (LOCPATH, folders separated by colons), are not the engine's to know.
// Without them a web process falls back to the C locale, and says so.
void sandbox_web_processes(WebKitWebContext* context) {
  if (auto reason = why_no_web_sandbox()) {
    const char* name = g_get_application_name();
    const std::string line = user_messages().text(messages::Message::web_sandbox_unavailable,
                                                  {{"app", name ? name : ""}, {"reason", *reason}});
    std::fprintf(stderr, "%s\n", line.c_str());
    return;
  }
  webkit_web_context_set_sandbox_enabled(context, TRUE);
  if (const char* locales = g_getenv("LOCPATH")) {
    gchar** folders = g_strsplit(locales, ":", -1);
    for (gchar** folder = folders; *folder; ++folder) {
      if (g_path_is_absolute(*folder) && g_file_test(*folder, G_FILE_TEST_IS_DIR)) {
        webkit_web_context_add_path_to_sandbox(context, *folder, TRUE);
      }
    }
    g_strfreev(folders);
  }
}

}  // namespace

std::string website_data_folder(const std::string& data_store_name) {
  GCharPtr folder(g_build_filename(g_get_user_data_dir(), data_store_name.c_str(), nullptr));
  return folder.get();
}

WebKitWebContext* shared_web_context(const std::string& data_store_name) {
  static WebKitWebContext* context = [&] {
    const std::string data_folder = website_data_folder(data_store_name);
    GCharPtr cache_dir(g_build_filename(g_get_user_cache_dir(), data_store_name.c_str(), nullptr));
    // The service's cookies and storage are readable by the user alone.
    make_private_folder(data_folder);
    make_private_folder(cache_dir.get());
    auto data = GObjectRef<WebKitWebsiteDataManager>::adopt(
        webkit_website_data_manager_new("base-data-directory", data_folder.c_str(),
                                        "base-cache-directory", cache_dir.get(), nullptr));
    WebKitWebContext* created = webkit_web_context_new_with_website_data_manager(data.get());
    sandbox_web_processes(created);
    // Cookies are kept in memory only unless given a file.
    GCharPtr cookies(g_build_filename(data_folder.c_str(), "cookies.sqlite", nullptr));
    make_private_file(cookies.get());
    webkit_cookie_manager_set_persistent_storage(webkit_web_context_get_cookie_manager(created),
                                                 cookies.get(),
                                                 WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    g_signal_connect(created, "download-started", G_CALLBACK(on_download_started), nullptr);
    return created;
  }();
  return context;
}

void register_scheme(WebKitWebContext* context, const std::string& scheme) {
  static std::set<std::string> registered;
  if (!registered.insert(scheme).second) return;
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), on_scheme_request,
                                         g_strdup(scheme.c_str()), g_free);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // Without this an https page's fetch of the scheme is blocked as mixed content.
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

void attach_scheme_handlers(WebKitWebView* view, std::vector<CustomScheme> schemes) {
  scheme_handlers()[view] = std::move(schemes);
}

void detach_scheme_handlers(WebKitWebView* view) { scheme_handlers().erase(view); }

}  // namespace capsule::platform::gtk
