#pragma once

#include <string>

#include "platform/gtk/compat.hpp"
#include "platform/gtk/gobject.hpp"
#include "platform/timer.hpp"
#include "platform/web_view.hpp"

namespace capsule::platform::gtk {

// Follows a view's main-frame loads: a thin progress bar over the top of the view while a load
// takes long, a patience limit for loads that show nothing, and the view's load callbacks,
// with what the host gives in place of a failed load.
class MainFrameLoads {
 public:
  // `options` outlives this; its load callbacks are called.
  MainFrameLoads(WebKitWebView* view, const WebViewOptions& options);
  MainFrameLoads(const MainFrameLoads&) = delete;
  MainFrameLoads& operator=(const MainFrameLoads&) = delete;

  // The bar, for the window to float over the view's top edge; hidden while nothing loads.
  GtkWidget* progress_bar() const { return bar_.get(); }
  void show_in_place(const std::string& html, const std::string& url);
  // The response the pending load's document comes from, as the view decided to show it.
  void showing(WebKitURIRequest* request, WebKitURIResponse* response);
  // The URL the running document was committed with (a page given in place of a failed load
  // has the failed URL), and whether a load is between its start and its commit.
  const std::string& committed_url() const { return committed_url_; }
  bool load_pending() const { return load_pending_; }

 private:
  void on_load_changed(WebKitWebView*, WebKitLoadEvent event);
  gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error);
  gboolean on_tls_failed(WebKitWebView*, gchar*, GTlsCertificate*, GTlsCertificateFlags);
  void on_progress(GObject*, GParamSpec*);
  void show_progress();
  void end_progress();

  WebKitWebView* view_;
  const WebViewOptions& options_;
  GObjectRef<GtkWidget> bar_;
  Timer progress_delay_;
  Timer patience_;
  // The next load is a page given in place of a failed one; the current load is one.
  bool next_in_place_ = false;
  bool in_place_ = false;
  // Why the current load fails when its error says only that it was stopped or refused.
  bool out_of_patience_ = false;
  bool certificate_refused_ = false;
  std::string committed_url_;
  bool load_pending_ = false;
  MainFrameResponse pending_response_;
  SignalConnections signals_;
};

}  // namespace capsule::platform::gtk
