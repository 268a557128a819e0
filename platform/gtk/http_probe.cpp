/*
 * Sends a HEAD request and reports its status and Retry-After header, or an empty answer if the
 * address is not http or https or the request fails. start() drops the earlier probe and returns
 * before the answer comes. The Attempt is shared by the probe and the pending operation, so a
 * completion that arrives after cancel() or destruction still finds it, with its callback gone.
 */
#include "platform/http_probe.hpp"

#include <utility>

#include "platform/gtk/compat.hpp"
#include "platform/gtk/gobject.hpp"
#include "platform/gtk/main_thread.hpp"
#include "platform/guard.hpp"
#include "platform/main_thread.hpp"
#include "platform/web_view.hpp"

namespace capsule::platform {

namespace {

// One probe's wait for its answer; the callback is let go when the probe is dropped.
struct Attempt {
  std::function<void(std::optional<ProbeAnswer>)> answered;
  gtk::GObjectRef<SoupMessage> message;

  void answer(std::optional<ProbeAnswer> answer) {
    // Emptied before the call, so the callback runs at most once and may itself start or cancel a
    // probe.
    if (auto callback = std::exchange(answered, nullptr)) {
      guarded([&] { callback(std::move(answer)); });
    }
  }
};

void on_sent(GObject* session, GAsyncResult* result, gpointer data) {
  // Takes back the heap-held pointer that start() passed, and frees it on every return.
  const std::unique_ptr<std::shared_ptr<Attempt>> held(
      static_cast<std::shared_ptr<Attempt>*>(data));
  Attempt& attempt = **held;
  GError* raw_error = nullptr;
  auto body = gtk::GObjectRef<GInputStream>::adopt(
      soup_session_send_finish(SOUP_SESSION(session), result, &raw_error));
  const gtk::GErrorPtr error(raw_error);
  // No stream means the request itself failed or was cancelled. An error status such as 503 still
  // has a stream and is reported as an answer.
  if (!body) return attempt.answer(std::nullopt);
  // A HEAD answer has no body: closing lets the connection go back to the session.
  g_input_stream_close(body.get(), nullptr, nullptr);
  SoupMessage* message = attempt.message.get();
  const char* retry_after =
      soup_message_headers_get_one(soup_message_get_response_headers(message), "Retry-After");
  attempt.answer(ProbeAnswer{static_cast<int>(soup_message_get_status(message)),
                             retry_after ? std::optional<std::string>(retry_after) : std::nullopt});
}

}  // namespace

struct HttpProbe::Native {
  gtk::GObjectRef<SoupSession> session;
  gtk::GObjectRef<GCancellable> cancellable;
  std::shared_ptr<Attempt> attempt;
};

HttpProbe::HttpProbe() : native_(std::make_unique<Native>()) { gtk::require_main_thread(); }

HttpProbe::~HttpProbe() {
  gtk::require_main_thread();
  cancel();
}

void HttpProbe::start(const std::string& url,
                      std::function<void(std::optional<ProbeAnswer>)> answered) {
  gtk::require_main_thread();
  cancel();
  auto attempt = std::make_shared<Attempt>();
  attempt->answered = std::move(answered);
  native_->attempt = attempt;
  GUri* parsed = g_uri_parse(url.c_str(), static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS), nullptr);
  const char* scheme = parsed ? g_uri_get_scheme(parsed) : nullptr;
  const bool web = scheme && (g_ascii_strcasecmp(scheme, "http") == 0 ||
                              g_ascii_strcasecmp(scheme, "https") == 0);
  if (web) {
    attempt->message =
        gtk::GObjectRef<SoupMessage>::adopt(soup_message_new_from_uri("HEAD", parsed));
  }
  if (parsed) g_uri_unref(parsed);
  if (!web) {
    // Posted, so that the callback does not run inside start(); a cancel() before its turn still
    // silences it.
    post_to_main_thread([attempt] { attempt->answer(std::nullopt); });
    return;
  }
  // Made at the first probe: most runs never need one.
  if (!native_->session) {
    const auto patience = static_cast<guint>(kLoadPatience.count());
    native_->session = gtk::GObjectRef<SoupSession>::adopt(
        soup_session_new_with_options("timeout", patience, "idle-timeout", patience, nullptr));
  }
  native_->cancellable = gtk::GObjectRef<GCancellable>::adopt(g_cancellable_new());
  // The operation gets a shared_ptr of its own, which keeps the attempt and its message alive
  // until on_sent().
  soup_session_send_async(native_->session.get(), attempt->message.get(), G_PRIORITY_DEFAULT,
                          native_->cancellable.get(), on_sent,
                          new std::shared_ptr<Attempt>(attempt));
}

void HttpProbe::cancel() {
  gtk::require_main_thread();
  // Resetting our pointer is not enough: the pending operation or posted closure holds the attempt
  // too, and on_sent() is still called after a cancel. The empty callback is what keeps it quiet.
  if (native_->attempt) native_->attempt->answered = nullptr;
  native_->attempt.reset();
  if (native_->cancellable) g_cancellable_cancel(native_->cancellable.get());
  native_->cancellable.reset();
}

}  // namespace capsule::platform
