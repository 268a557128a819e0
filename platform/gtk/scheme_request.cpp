/*
 * Carries requests for custom schemes between the engine and the platform's own HTTP types.
 * read_scheme_request copies out what is known at once, while the responder and the body object
 * each hold their own reference to the request, so either may outlive the callback that delivered
 * it. An answer, given on whatever thread, passes through on_main to one of the two finishing
 * functions. The body is fetched separately, and its outcome is handed on only after a last check
 * that the handler remains.
 */
#include "platform/gtk/scheme_request.hpp"

#include <libsoup/soup.h>

#include "platform/gtk/body_reader.hpp"
#include "platform/gtk/gobject.hpp"
#include "platform/main_thread.hpp"

namespace capsule::platform::gtk {

namespace {

void finish_with_response(WebKitURISchemeRequest* request, HttpResponse response) {
  // The body moves to the heap so that the GBytes can point into it without a copy; the string is
  // deleted when the last reference to the bytes goes.
  auto* body = new std::string(std::move(response.body));
  GBytes* bytes = g_bytes_new_with_free_func(
      body->data(), body->size(), [](gpointer data) { delete static_cast<std::string*>(data); },
      body);
  auto stream = GObjectRef<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes));
  const auto length = static_cast<gint64>(g_bytes_get_size(bytes));
  // The stream keeps its own reference, so the body outlives this one; the length had to be read
  // first.
  g_bytes_unref(bytes);

  auto answer = GObjectRef<WebKitURISchemeResponse>::adopt(
      webkit_uri_scheme_response_new(stream.get(), length));
  webkit_uri_scheme_response_set_status(answer.get(), static_cast<guint>(response.status), nullptr);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : response.headers.entries()) {
    // Appending keeps repeated names apart, so two Set-Cookie entries stay two headers, where
    // replacing would leave the last.
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  }
  // The page reads Content-Type from the header map; the engine renders by the separate type.
  if (auto type = response.headers.get("Content-Type")) {
    webkit_uri_scheme_response_set_content_type(answer.get(), std::string(*type).c_str());
  }
  // The answer takes ownership of the headers, so they are not freed here.
  webkit_uri_scheme_response_set_http_headers(answer.get(), headers);
  webkit_uri_scheme_request_finish_with_response(request, answer.get());
}

void finish_with_network_error(WebKitURISchemeRequest* request) {
  GErrorPtr error(g_error_new_literal(WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_FAILED,
                                      "The request was not answered"));
  webkit_uri_scheme_request_finish_error(request, error.get());
}

// The engine's request may only be finished, and released, on the main thread: the reference
// travels there with the answer.
class GtkSchemeRequest final : public SchemeRequest {
 public:
  explicit GtkSchemeRequest(WebKitURISchemeRequest* request)
      : request_(GObjectRef<WebKitURISchemeRequest>::retain(request)) {}

  void finish(HttpResponse response) override {
    on_main([request = std::move(request_), response = std::move(response)]() mutable {
      finish_with_response(request.get(), std::move(response));
    });
  }

  void fail() override {
    on_main([request = std::move(request_)] { finish_with_network_error(request.get()); });
  }

 private:
  template <class Task>
  static void on_main(Task task) {
    // On the main thread the task runs before finish or fail returns; from any other it is queued,
    // and the caller goes on before the request is answered.
    if (on_main_thread()) {
      task();
    } else {
      post_to_main_thread(std::move(task));
    }
  }

  GObjectRef<WebKitURISchemeRequest> request_;
};

class GtkRequestBody final : public RequestBody {
 public:
  GtkRequestBody(WebKitURISchemeRequest* request, std::function<bool()> handler_remains)
      : request_(GObjectRef<WebKitURISchemeRequest>::retain(request)),
        handler_remains_(std::move(handler_remains)) {}

  void read(std::size_t limit, std::size_t room_after,
            std::function<void(BodyOutcome)> done) override {
    // The getter hands over a new reference, hence adopt where the constructor retains.
    auto stream =
        GObjectRef<GInputStream>::adopt(webkit_uri_scheme_request_get_http_body(request_.get()));
    // The check is moved into the callback, so a body is read once. It runs when the outcome
    // arrives, not when reading starts, since the handler may go in between.
    read_body_async(
        stream.get(), limit, room_after,
        [remains = std::move(handler_remains_), done = std::move(done)](BodyOutcome outcome) {
          if (remains()) done(std::move(outcome));
        });
  }

 private:
  GObjectRef<WebKitURISchemeRequest> request_;
  std::function<bool()> handler_remains_;
};

}  // namespace

HttpRequest read_scheme_request(WebKitURISchemeRequest* request) {
  HttpRequest out;
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  out.method = method ? method : "GET";
  out.url = webkit_uri_scheme_request_get_uri(request);
  // Without headers the map stays empty; the pointer is the request's own and is not freed.
  if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request)) {
    soup_message_headers_foreach(
        headers,
        [](const char* name, const char* value, gpointer target) {
          static_cast<HttpHeaders*>(target)->add(name, value);
        },
        &out.headers);
  }
  return out;
}

SchemeResponder scheme_responder(WebKitURISchemeRequest* request) {
  return SchemeResponder(std::make_unique<GtkSchemeRequest>(request));
}

std::unique_ptr<RequestBody> request_body(WebKitURISchemeRequest* request,
                                          std::function<bool()> handler_remains) {
  return std::make_unique<GtkRequestBody>(request, std::move(handler_remains));
}

}  // namespace capsule::platform::gtk
