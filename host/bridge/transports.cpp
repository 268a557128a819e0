/*
 * Takes calls from a page over two transports and hands them to the dispatcher. A scheme request
 * is admitted on its head alone, and only then is its body read, parsed and the call run. A script
 * message arrives whole, so its caller is worked out, the text parsed and the call dispatched in
 * one go. Each path supplies a reply callback in its own form, an HTTP response or an evaluated
 * script, and reports its own parse errors as a text response or in the page's console.
 */
#include "host/bridge/transports.hpp"

#include "host/bridge/message_caller.hpp"
#include "host/bridge/page_json.hpp"
#include "host/bridge/reply.hpp"
#include "host/bridge/scheme_call.hpp"
#include "host/bridge/script_message.hpp"
#include "plugin_api/json_value.hpp"

namespace capsule::host::bridge {

namespace {

// The message is quoted because it may repeat text from the page, which must stay inside the
// string.
std::string console_error_script(std::string_view message) {
  return "console.error(" + plugin_api::json_value::quote(message) + ")";
}

// The limit is spelled out in this text, so it has to change together with kIpcBodyLimit.
HttpResponse body_refusal(platform::BodyFailure failure) {
  return failure == platform::BodyFailure::too_large
             ? scheme_text_response(413, "the request body is larger than 64 MiB")
             : scheme_text_response(400, "the request body could not be read");
}

}  // namespace

void handle_scheme_request(const Dispatcher& dispatcher, HttpRequest request,
                           std::unique_ptr<platform::RequestBody> body,
                           std::shared_ptr<plugin_api::WebviewHandle> webview,
                           platform::SchemeResponder responder) {
  // Browsers send this preflight before a cross-origin POST with custom headers such as
  // Shell-Invoke-Key. It is answered first and needs no webview.
  if (request.method == "OPTIONS") {
    HttpResponse response;
    add_cors_headers(response);
    response.headers.add("Access-Control-Allow-Headers", "*");
    responder.respond(std::move(response));
    return;
  }
  if (request.method != "POST") {
    responder.respond(scheme_text_response(405, "only POST and OPTIONS are allowed"));
    return;
  }
  if (!webview) {
    responder.respond(scheme_text_response(500, "failed to acquire webview reference"));
    return;
  }
  auto head = parse_scheme_head(std::move(request));
  if (!head) {
    responder.respond(scheme_text_response(500, head.error().message));
    return;
  }
  // The callback takes a copy of `responder`, as the original is still needed below to report a
  // body that fails to arrive or parse.
  auto admitted = dispatcher.admit(std::move(head->request), std::move(webview),
                                   [responder](plugin_api::InvokeResponse response) {
                                     responder.respond(scheme_reply(std::move(response)));
                                   });
  // A refused call ends here with its body unread. Nothing is sent from this function, as admit
  // was given the reply callback.
  if (!admitted) return;
  // The reader's callback is copied; the call, with its document to come, is not.
  auto waiting = std::make_shared<AdmittedCall>(std::move(*admitted));
  // The spare room lets the JSON parser read the body in place. `dispatcher` is captured by
  // reference and must outlive the read; `head->body` is still valid, since only the request was
  // moved out of `head`.
  body->read(kIpcBodyLimit, kPageJsonSpare,
             [&dispatcher, waiting, kind = head->body,
              responder = std::move(responder)](platform::BodyOutcome outcome) {
               if (outcome.failure) return responder.respond(body_refusal(*outcome.failure));
               auto parsed = parse_scheme_body(kind, std::move(outcome.body));
               if (!parsed) {
                 return responder.respond(scheme_text_response(500, parsed.error().message));
               }
               // The body completes the call, so it is set before run. That moves the call out of
               // `waiting`, so the outcome may be delivered only once.
               waiting->call.request.body = std::move(*parsed);
               dispatcher.run(std::move(*waiting));
             });
}

void handle_script_message(const Dispatcher& dispatcher, std::string message,
                           std::shared_ptr<plugin_api::WebviewHandle> webview) {
  if (!webview) return;
  // The caller is settled before the message is parsed, so a message whose caller is refused is
  // never read.
  auto caller = message_caller(webview->main_frame(),
                               [&](const Url& url) { return dispatcher.is_local(url, *webview); });
  if (!caller) {
    (void)webview->evaluate_script(console_error_script(caller.error().message));
    return;
  }
  auto parsed = parse_script_message(message, std::move(*caller));
  if (!parsed) {
    // The page is told in its console; if it is gone, no one is left to tell.
    (void)webview->evaluate_script(console_error_script(parsed.error().message));
    return;
  }
  // Copied out now because `parsed` is moved into the dispatch, while the reply needs both ids
  // later.
  const std::uint32_t callback = parsed->callback;
  const std::uint32_t error = parsed->error;
  // A second reference for the reply callback, which keeps the handle alive until the reply, while
  // `webview` itself goes to the dispatcher.
  auto page = webview;
  // A reply given during the dispatch is evaluated inside the message's own callback; one
  // from a worker goes through the loop. A page that is gone has no callback left to run.
  dispatcher.dispatch(
      std::move(*parsed), std::move(webview),
      [page = std::move(page), callback, error](plugin_api::InvokeResponse response) {
        (void)page->evaluate_script(fallback_reply_script(response, callback, error));
      });
}

}  // namespace capsule::host::bridge
