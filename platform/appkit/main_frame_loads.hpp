// Built on macOS only; on Linux the compile check (tests/mac_compile) reads it against
// declarations of Apple's WebKit API.
#pragma once

#import <WebKit/WebKit.h>

#include <optional>
#include <string>

#include "platform/appkit/retained.hpp"
#include "platform/timer.hpp"
#include "platform/web_view.hpp"

namespace capsule::platform::appkit {

// Follows a view's main-frame loads, as its navigation delegate reports them: what the running
// document was committed with, a thin progress bar over the top of the view while a load takes
// long, a patience limit for loads that show nothing, and the view's load callbacks, with what
// the host gives in place of a failed load. Main thread only.
class MainFrameLoads {
 public:
  // `options` outlives this; its load callbacks are called.
  MainFrameLoads(WKWebView* view, const WebViewOptions& options);
  ~MainFrameLoads();
  MainFrameLoads(const MainFrameLoads&) = delete;
  MainFrameLoads& operator=(const MainFrameLoads&) = delete;

  // A main-frame request about to be made, and the response of the pending load's document as
  // the view decided to show it.
  void requesting(const std::string& method);
  void responding(const std::string& url, int status, std::optional<std::string> retry_after);
  void started(WKNavigation* navigation);
  void committed(WKNavigation* navigation);
  void finished(WKNavigation* navigation);
  void failed(WKNavigation* navigation, NSError* error);
  void progressed();

  void show_in_place(const std::string& html, const std::string& url);
  // A page shown in place of a failed load reloads the URL that failed.
  void reload();

  const std::string& committed_url() const { return committed_url_; }
  bool load_pending() const { return load_pending_; }

 private:
  void fail_with(LoadFailure failure, const std::string& url);
  void show_progress();
  void end_progress();

  WKWebView* view_;  // not retained: it owns the delegate that calls this
  const WebViewOptions& options_;
  NSProgressIndicator* bar_;  // retained
  Timer progress_delay_;
  Timer patience_;
  // The navigation of the last page given in place of a failed load, which is not reported, and
  // the URL it stands for. Held, as WebKit lets go of a navigation once it ends and the next
  // one may then get its address.
  Retained in_place_;
  std::string in_place_url_;
  bool showing_in_place_ = false;
  // The URL of the load between its start and its commit, for its failure.
  std::string pending_url_;
  std::string committed_url_;
  bool load_pending_ = false;
  std::string requested_method_;
  MainFrameResponse pending_response_;
};

}  // namespace capsule::platform::appkit
