// The baseline of the bridge round-trip bench: a bare GTK + WebKit program with one web
// view, an "ipc" scheme that answers every POST at once with a fixed JSON body and the CORS
// headers, and an "ipc" script-message handler that answers at once by evaluating a callback
// script. It uses the toolkit and engine directly, which the project's own code does only
// under platform/: as a baseline it must contain nothing but what the engine needs.
//
// Usage: bare_bridge URL. The window closes the program.
#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <cstdlib>

namespace {

// What the program's bridge answers to a refused call, so both bodies have one size.
constexpr char kAnswer[] = "\"Command plugin:opener|open_url not allowed by ACL\"";

void on_ipc_request(WebKitURISchemeRequest* request, gpointer) {
  const bool preflight =
      g_strcmp0(webkit_uri_scheme_request_get_http_method(request), "OPTIONS") == 0;
  const gssize length = preflight ? 0 : static_cast<gssize>(sizeof kAnswer - 1);
  GInputStream* body = g_memory_input_stream_new_from_data(kAnswer, length, nullptr);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(body, length);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", "*");
  soup_message_headers_append(headers, "Access-Control-Expose-Headers", "Shell-Response");
  if (preflight) {
    soup_message_headers_append(headers, "Access-Control-Allow-Headers", "*");
  } else {
    soup_message_headers_append(headers, "Content-Type", "application/json");
    soup_message_headers_append(headers, "Shell-Response", "error");
    webkit_uri_scheme_response_set_content_type(response, "application/json");
  }
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(body);
}

// The page's message starts with the id of the callback to answer.
void on_ipc_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer view) {
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!jsc_value_is_string(value)) return;
  gchar* message = jsc_value_to_string(value);
  gchar* script =
      g_strdup_printf("window.bareAnswer(%lu, %s)", std::strtoul(message, nullptr, 10), kAnswer);
  webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(view), script, -1, nullptr, nullptr, nullptr,
                                      nullptr, nullptr);
  g_free(script);
  g_free(message);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || !gtk_init_check(nullptr, nullptr)) {
    g_printerr("usage: bare_bridge URL (with a display)\n");
    return 2;
  }
  WebKitWebContext* context = webkit_web_context_get_default();
  webkit_web_context_register_uri_scheme(context, "ipc", on_ipc_request, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "ipc");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "ipc");

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  GtkWidget* view = webkit_web_view_new_with_user_content_manager(content);
  g_signal_connect(content, "script-message-received::ipc", G_CALLBACK(on_ipc_message), view);
  webkit_user_content_manager_register_script_message_handler(content, "ipc");

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "bare bridge");
  gtk_window_set_default_size(GTK_WINDOW(window), 1200, 800);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[1]);
  gtk_main();
  return 0;
}
