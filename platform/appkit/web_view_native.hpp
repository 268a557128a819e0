// Built on macOS only; on Linux the compile check (tests/mac_compile) reads it against
// declarations of Apple's WebKit API.
#pragma once

#import <WebKit/WebKit.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/appkit/main_frame_loads.hpp"
#include "platform/page_zoom.hpp"
#include "platform/web_view.hpp"

@class CapsuleWebView;
@class CapsuleWebViewDelegate;
@class CapsuleScriptMessageReceiver;

namespace capsule::platform {

// The engine's view with its configuration, the delegates that carry out the host's policies,
// the scheme handlers, the script-message receivers and what follows its main-frame loads.
// Main thread only.
struct WebView::Native {
  Native(Window::Native& window, WebViewOptions view_options);
  ~Native();
  Native(const Native&) = delete;
  Native& operator=(const Native&) = delete;

  // What the view's own event methods report.
  void report_drag(DragEvent::Phase phase, NSArray* paths, NSPoint point);
  // A back (3) or forward (4) button, pressed or released, as the page sees it first.
  void dispatch_navigation_button(NSEvent* event, bool press);
  // One step of the page's zoom, kept between runs.
  void zoom(ZoomStep step);

  WebViewOptions options;
  std::vector<std::string> host_schemes;  // handled besides the engine's own
  // The running document's dialogs: how many it showed, and whether the user stopped them.
  unsigned dialogs_in_document = 0;
  bool dialogs_stopped = false;
  bool asking_to_open = false;  // whether the desktop may have a link
  CapsuleWebView* view = nil;                                // retained
  CapsuleWebViewDelegate* delegate = nil;                    // retained
  NSMutableArray* message_receivers = nil;                   // retained
  std::vector<std::string> message_handler_names;
  std::optional<appkit::MainFrameLoads> loads;
  std::filesystem::path zoom_state;  // the file that keeps the zoom (page_zoom.hpp)
  int zoom_kept = kActualSize;       // its level, in percent
};

}  // namespace capsule::platform
