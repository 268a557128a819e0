// Built on macOS only; on Linux the compile check (tests/mac_compile) reads it against
// declarations of Apple's WebKit API.
#include "platform/appkit/main_frame_loads.hpp"

#include <optional>
#include <utility>

#include "platform/appkit/load_error.hpp"
#include "platform/appkit/strings.hpp"

namespace capsule::platform::appkit {

namespace {

constexpr CGFloat kBarHeight = 3;

// A determinate bar along the top edge, as wide as the view, hidden while nothing loads.
NSProgressIndicator* new_progress_bar(WKWebView* view) {
  const NSRect bounds = [view bounds];
  const CGFloat top = [view isFlipped] ? 0 : NSHeight(bounds) - kBarHeight;
  NSProgressIndicator* bar =
      [[NSProgressIndicator alloc] initWithFrame:NSMakeRect(0, top, NSWidth(bounds), kBarHeight)];
  [bar setStyle:NSProgressIndicatorStyleBar];
  [bar setIndeterminate:NO];
  [bar setMinValue:0];
  [bar setMaxValue:1];
  [bar setControlSize:NSControlSizeSmall];
  [bar setAutoresizingMask:NSViewWidthSizable |
                           ([view isFlipped] ? NSViewMaxYMargin : NSViewMinYMargin)];
  [bar setHidden:YES];
  [view addSubview:bar];
  return bar;
}

}  // namespace

MainFrameLoads::MainFrameLoads(WKWebView* view, const WebViewOptions& options)
    : view_(view), options_(options), bar_(new_progress_bar(view)) {}

MainFrameLoads::~MainFrameLoads() {
  [bar_ removeFromSuperview];
  [bar_ release];
}

void MainFrameLoads::requesting(const std::string& method) { requested_method_ = method; }

void MainFrameLoads::responding(const std::string& url, int status,
                                std::optional<std::string> retry_after) {
  pending_response_ = {url, requested_method_, status, std::move(retry_after)};
}

void MainFrameLoads::started(WKNavigation* navigation) {
  load_pending_ = true;
  pending_response_ = {};
  pending_url_ = utf8([[view_ URL] absoluteString]);
  end_progress();
  if (in_place_.is(navigation)) return;
  progress_delay_.start(kProgressDelay, [this] { show_progress(); });
  patience_.start(kLoadPatience, [this] {
    // Stopping fails the load as cancelled, which tells the user nothing: the failure is
    // reported here instead.
    const std::string url = pending_url_;
    [view_ stopLoading];
    load_pending_ = false;
    fail_with(LoadFailure::timed_out, url);
  });
  if (options_.main_frame_started) options_.main_frame_started();
}

void MainFrameLoads::committed(WKNavigation* navigation) {
  committed_url_ = utf8([[view_ URL] absoluteString]);
  load_pending_ = false;
  patience_.cancel();
  showing_in_place_ = in_place_.is(navigation);
  if (showing_in_place_) return;
  if (options_.main_frame_committed) {
    options_.main_frame_committed(std::exchange(pending_response_, {}));
  }
}

void MainFrameLoads::finished(WKNavigation*) {
  load_pending_ = false;
  end_progress();
}

void MainFrameLoads::failed(WKNavigation* navigation, NSError* error) {
  load_pending_ = false;
  end_progress();
  if (in_place_.is(navigation)) return;
  const std::optional<LoadFailure> failure =
      classify_load_error(utf8([error domain]), static_cast<long>([error code]));
  if (!failure) return;
  NSURL* failing = [[error userInfo] objectForKey:NSURLErrorFailingURLErrorKey];
  fail_with(*failure, failing ? utf8([failing absoluteString]) : pending_url_);
}

void MainFrameLoads::fail_with(LoadFailure failure, const std::string& url) {
  if (!options_.main_frame_failed || url.empty()) return;
  const std::optional<std::string> html = options_.main_frame_failed(failure, url);
  if (html) show_in_place(*html, url);
}

void MainFrameLoads::progressed() {
  if (![bar_ isHidden]) [bar_ setDoubleValue:[view_ estimatedProgress]];
}

void MainFrameLoads::show_in_place(const std::string& html, const std::string& url) {
  NSURL* address = [NSURL URLWithString:ns_string(url)];
  if (!address) return;
  in_place_url_ = url;
  // The document takes the URL's place in history, so going back to it loads it afresh.
  in_place_.reset([view_ loadSimulatedRequest:[NSURLRequest requestWithURL:address]
                           responseHTMLString:ns_string(html)]);
}

void MainFrameLoads::reload() {
  if (!showing_in_place_) {
    [view_ reload];
    return;
  }
  if (NSURL* address = [NSURL URLWithString:ns_string(in_place_url_)])
    [view_ loadRequest:[NSURLRequest requestWithURL:address]];
}

void MainFrameLoads::show_progress() {
  [bar_ setDoubleValue:[view_ estimatedProgress]];
  [bar_ setHidden:NO];
}

void MainFrameLoads::end_progress() {
  progress_delay_.cancel();
  patience_.cancel();
  [bar_ setHidden:YES];
}

}  // namespace capsule::platform::appkit
