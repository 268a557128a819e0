// The baseline of the bridge benches: a bare GTK + WebKit program with one web view, an "ipc"
// scheme that answers every POST at once with a fixed JSON body and the CORS headers, and an
// "ipc" script-message handler that answers at once by evaluating a callback script. It uses
// the toolkit and engine directly, which the project's own code does only under platform/: as
// a baseline it must contain nothing but what the engine needs.
//
// With --sweep (the payload sweep) the scheme handler reads every request's body, as any
// handler that uses it must, and both handlers echo what the echo command sends: the scheme
// answers the body, the message handler evaluates the message itself as the callback's value.
//
// Usage: bare_bridge URL [--sweep]. The window closes the program.
#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <cstring>

namespace {

// What the program's bridge answers to a refused call, so both bodies have one size.
constexpr char kAnswer[] = "\"Command plugin:opener|open_url not allowed by ACL\"";
// The command that the payload sweep's page uses for echoes, percent-encoded in the path.
constexpr char kEchoPath[] = "/plugin%3Aload%7Cprobe";

bool sweep = false;

// The whole request body, in one block.
GBytes* read_body(WebKitURISchemeRequest* request) {
  GInputStream* stream = webkit_uri_scheme_request_get_http_body(request);
  if (!stream) return g_bytes_new(nullptr, 0);
  GOutputStream* sink = g_memory_output_stream_new_resizable();
  g_output_stream_splice(sink, stream, G_OUTPUT_STREAM_SPLICE_CLOSE_TARGET, nullptr, nullptr);
  GBytes* bytes = g_memory_output_stream_steal_as_bytes(G_MEMORY_OUTPUT_STREAM(sink));
  g_object_unref(sink);
  g_object_unref(stream);
  return bytes;
}

void on_ipc_request(WebKitURISchemeRequest* request, gpointer) {
  const bool preflight =
      g_strcmp0(webkit_uri_scheme_request_get_http_method(request), "OPTIONS") == 0;
  GBytes* received = sweep && !preflight ? read_body(request) : nullptr;
  const bool echo =
      received && g_strcmp0(webkit_uri_scheme_request_get_path(request), kEchoPath) == 0;
  GInputStream* body = echo ? g_memory_input_stream_new_from_bytes(received)
                            : g_memory_input_stream_new_from_data(
                                  kAnswer, preflight ? 0 : sizeof kAnswer - 1, nullptr);
  const gssize length = echo        ? static_cast<gssize>(g_bytes_get_size(received))
                        : preflight ? 0
                                    : static_cast<gssize>(sizeof kAnswer - 1);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(body, length);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", "*");
  soup_message_headers_append(headers, "Access-Control-Expose-Headers", "Shell-Response");
  if (preflight) {
    soup_message_headers_append(headers, "Access-Control-Allow-Headers", "*");
  } else {
    soup_message_headers_append(headers, "Content-Type", "application/json");
    soup_message_headers_append(headers, "Shell-Response", echo ? "ok" : "error");
    webkit_uri_scheme_response_set_content_type(response, "application/json");
  }
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(body);
  if (received) g_bytes_unref(received);
}

// The page's message starts with the id of the callback to answer; "ID e MESSAGE" asks for
// MESSAGE (JSON) back as the value.
void on_ipc_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer view) {
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!jsc_value_is_string(value)) return;
  gchar* message = jsc_value_to_string(value);
  char* rest = nullptr;
  const unsigned long id = std::strtoul(message, &rest, 10);
  const bool echo = sweep && std::strncmp(rest, " e ", 3) == 0;
  gchar* script = g_strdup_printf("window.bareAnswer(%lu, %s)", id, echo ? rest + 3 : kAnswer);
  webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(view), script, -1, nullptr, nullptr, nullptr,
                                      nullptr, nullptr);
  g_free(script);
  g_free(message);
}

}  // namespace

int main(int argc, char** argv) {
  sweep = argc == 3 && std::strcmp(argv[2], "--sweep") == 0;
  if (argc != 2 + static_cast<int>(sweep) || !gtk_init_check(nullptr, nullptr)) {
    g_printerr("usage: bare_bridge URL [--sweep] (with a display)\n");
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
