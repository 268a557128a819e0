/*
 * Turns the engine's load signals into a progress bar, a time limit and the host's load callbacks.
 * The start of a load resets the per-load state and starts two timers, one that reveals the bar
 * and one that stops the load. The commit records the URL and hands the host the stored response,
 * and the finish or a failure ends both timers and hides the bar. A failure may be answered with
 * HTML from the host, which is itself a load, so a pair of flags marks it and keeps it from being
 * reported.
 */
#include "platform/gtk/main_frame_loads.hpp"

#include <optional>
#include <utility>

#include "platform/gtk/load_error.hpp"
#include "platform/gtk/screen_style.hpp"

namespace capsule::platform::gtk {

namespace {

// Three pixels high, in the product's blue, over a transparent trough.
constexpr const char* kBarStyle =
    "progressbar.capsule-load-progress, progressbar.capsule-load-progress trough {"
    " min-height: 3px; padding: 0; margin: 0; border: none; background: none; box-shadow: none; }"
    " progressbar.capsule-load-progress progress { min-height: 3px; border: none;"
    " border-radius: 0; background: #1f6feb; box-shadow: none; }";

GtkWidget* new_progress_bar() {
  // A function-local static, so the style is added once, with the first bar, however many views
  // are created.
  static GtkCssProvider* const style = add_screen_style(kBarStyle);
  (void)style;
  GtkWidget* bar = gtk_progress_bar_new();
  gtk_style_context_add_class(gtk_widget_get_style_context(bar), "capsule-load-progress");
  gtk_widget_set_halign(bar, GTK_ALIGN_FILL);
  gtk_widget_set_valign(bar, GTK_ALIGN_START);
  // A gtk_widget_show_all() on a parent must not reveal the bar; show_progress() does that.
  gtk_widget_set_no_show_all(bar, TRUE);
  return bar;
}

}  // namespace

MainFrameLoads::MainFrameLoads(WebKitWebView* view, const WebViewOptions& options)
    : view_(view), options_(options), bar_(GObjectRef<GtkWidget>::sink(new_progress_bar())) {
  signals_.connect<&MainFrameLoads::on_load_changed>(view, "load-changed", this);
  signals_.connect<&MainFrameLoads::on_load_failed>(view, "load-failed", this);
  signals_.connect<&MainFrameLoads::on_tls_failed>(view, "load-failed-with-tls-errors", this);
  signals_.connect<&MainFrameLoads::on_progress>(view, "notify::estimated-load-progress", this);
}

void MainFrameLoads::show_in_place(const std::string& html, const std::string& url) {
  // Set before the load is requested, because the start event consumes the flag to tell this load
  // from an ordinary one.
  next_in_place_ = true;
  webkit_web_view_load_alternate_html(view_, html.c_str(), url.c_str(), url.c_str());
}

void MainFrameLoads::showing(WebKitURIRequest* request, WebKitURIResponse* response) {
  const char* uri = webkit_uri_response_get_uri(response);
  const char* method = webkit_uri_request_get_http_method(request);
  SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response);
  const char* retry_after =
      headers ? soup_message_headers_get_one(headers, "Retry-After") : nullptr;
  // Must come after the load's start, which clears the stored response, and before its commit,
  // which passes it on. Missing strings become empty, and a missing Retry-After stays absent.
  pending_response_ = {uri ? uri : "", method ? method : "",
                       static_cast<int>(webkit_uri_response_get_status_code(response)),
                       retry_after ? std::optional<std::string>(retry_after) : std::nullopt};
}

void MainFrameLoads::on_load_changed(WebKitWebView*, WebKitLoadEvent event) {
  switch (event) {
    case WEBKIT_LOAD_STARTED:
      load_pending_ = true;
      pending_response_ = {};
      in_place_ = std::exchange(next_in_place_, false);
      out_of_patience_ = false;
      certificate_refused_ = false;
      end_progress();
      if (in_place_) return;
      progress_delay_.start(kProgressDelay, [this] { show_progress(); });
      patience_.start(kLoadPatience, [this] {
        // Set before stopping: the stop surfaces as a cancellation, which classify_load_error()
        // drops, and this flag makes on_load_failed() report a time-out instead.
        out_of_patience_ = true;
        webkit_web_view_stop_loading(view_);
      });
      if (options_.main_frame_started) options_.main_frame_started();
      return;
    case WEBKIT_LOAD_COMMITTED: {
      const char* uri = webkit_web_view_get_uri(view_);
      committed_url_ = uri ? uri : "";
      load_pending_ = false;
      // Only the patience ends here: the document has begun to show, while the bar may stay until
      // the load finishes.
      patience_.cancel();
      if (!in_place_ && options_.main_frame_committed) {
        options_.main_frame_committed(std::exchange(pending_response_, {}));
      }
      return;
    }
    case WEBKIT_LOAD_FINISHED:
      // Also the end of a load that failed or was cancelled before its commit.
      load_pending_ = false;
      end_progress();
      return;
    case WEBKIT_LOAD_REDIRECTED:
      return;
  }
}

gboolean MainFrameLoads::on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri,
                                        GError* error) {
  end_progress();
  // A replacement page that fails is not replaced in turn, which could otherwise repeat without
  // end.
  if (in_place_ || !options_.main_frame_failed || uri == nullptr) return FALSE;
  std::optional<LoadFailure> failure;
  if (out_of_patience_) {
    failure = LoadFailure::timed_out;
  } else if (certificate_refused_) {
    failure = LoadFailure::certificate;
  } else {
    failure = classify_load_error(
        error->domain, error->code,
        g_network_monitor_get_network_available(g_network_monitor_get_default()));
  }
  if (!failure) return FALSE;
  const std::optional<std::string> html = options_.main_frame_failed(*failure, uri);
  if (!html) return FALSE;
  // Given from this signal, the page takes the failed load's place in history.
  show_in_place(*html, uri);
  return TRUE;
}

gboolean MainFrameLoads::on_tls_failed(WebKitWebView*, gchar*, GTlsCertificate*,
                                       GTlsCertificateFlags) {
  // Never an exception for the certificate: the load fails, and says why.
  certificate_refused_ = true;
  return FALSE;
}

void MainFrameLoads::on_progress(GObject*, GParamSpec*) {
  if (gtk_widget_get_visible(bar_.get())) {
    gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(bar_.get()),
                                  webkit_web_view_get_estimated_load_progress(view_));
  }
}

void MainFrameLoads::show_progress() {
  // Set before showing, since on_progress() skips a hidden bar and the fraction would still be the
  // previous load's.
  gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(bar_.get()),
                                webkit_web_view_get_estimated_load_progress(view_));
  gtk_widget_show(bar_.get());
}

void MainFrameLoads::end_progress() {
  progress_delay_.cancel();
  patience_.cancel();
  gtk_widget_hide(bar_.get());
}

}  // namespace capsule::platform::gtk
