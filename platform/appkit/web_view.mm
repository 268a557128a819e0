// Built on macOS only; on Linux the compile check (tests/mac_compile) reads it against
// declarations of Apple's WebKit API.
#include "platform/web_view.hpp"

#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/log.hpp"
#include "base/text.hpp"
#include "mouse_navigation_js.hpp"
#include "platform/appkit/context_menu.hpp"
#include "platform/appkit/data_folder.hpp"
#include "platform/appkit/main_thread.hpp"
#include "platform/appkit/menu_bar.hpp"
#include "platform/appkit/scheme_handler.hpp"
#include "platform/appkit/script_value.hpp"
#include "platform/appkit/strings.hpp"
#include "platform/appkit/web_view_native.hpp"
#include "platform/appkit/window_native.hpp"
#include "platform/appkit/zoom_keys.hpp"
#include "platform/guard.hpp"
#include "platform/mnemonic.hpp"
#include "platform/response_policy.hpp"
#include "platform/user_locale.hpp"

namespace {

using capsule::messages::Message;
using capsule::platform::appkit::ns_string;
using capsule::platform::appkit::utf8;
using capsule::platform::DragEvent;
using capsule::platform::WebView;
using capsule::platform::guarded;

// A dialog button's title in the user's language; macOS buttons have no mnemonics.
NSString* button_title(Message message) {
  return ns_string(
      capsule::platform::display_title(capsule::platform::user_messages().text(message)));
}

constexpr NSInteger kBackButton = 3;
constexpr NSInteger kForwardButton = 4;

// Enough of a link to see where it goes; a page's link may be of any length.
constexpr std::size_t kLongestLink = 300;

}  // namespace

// The engine's view, which also takes file drops from the engine when the host wants them, and
// the back and forward mouse buttons.
@interface CapsuleWebView : WKWebView {
 @public
  WebView::Native* owner_;
 @private
  NSTimeInterval wayOutCarriedOut_;  // the time of the last key of Quit or Close Window
}
@end

@implementation CapsuleWebView
// Quit and Close Window are the user's ways out: the page is given their key first, as any
// other, but neither cancelling it nor hanging keeps them from acting. A key the page leaves
// unhandled comes back from the engine, and is then not carried out again. A zoom key the page
// leaves zooms it.
- (BOOL)performKeyEquivalent:(NSEvent*)event {
  const bool way_out = capsule::platform::appkit::is_way_out_key(event);
  if (way_out && [event timestamp] == wayOutCarriedOut_) return YES;
  const BOOL taken = [super performKeyEquivalent:event];
  if (!taken && owner_) {
    const NSUInteger modifiers = [event modifierFlags];
    const auto step = capsule::platform::appkit::zoom_key(
        utf8([event charactersIgnoringModifiers]), (modifiers & CAPSULE_MODIFIER_COMMAND) != 0,
        (modifiers & CAPSULE_MODIFIER_OPTION) != 0, (modifiers & CAPSULE_MODIFIER_CONTROL) != 0);
    if (step) {
      WebView::Native* owner = owner_;
      guarded([&] { owner->zoom(*step); });
      return YES;
    }
  }
  if (!way_out || !taken) return taken;
  wayOutCarriedOut_ = [event timestamp];
  [[NSApp mainMenu] performKeyEquivalent:event];
  return YES;
}
- (BOOL)takesDrops {
  return owner_ && owner_->options.on_drag;
}
- (NSArray*)pathsOf:(id<NSDraggingInfo>)sender {
  NSDictionary* files = @{NSPasteboardURLReadingFileURLsOnlyKey : @YES};
  return [[sender draggingPasteboard] readObjectsForClasses:@[ [NSURL class] ] options:files];
}
- (NSDragOperation)draggingEntered:(id<NSDraggingInfo>)sender {
  if (![self takesDrops]) return [super draggingEntered:sender];
  WebView::Native* owner = owner_;
  NSArray* paths = [self pathsOf:sender];
  const NSPoint point = [sender draggingLocation];
  guarded([&] { owner->report_drag(DragEvent::Phase::enter, paths, point); });
  return NSDragOperationCopy;
}
- (NSDragOperation)draggingUpdated:(id<NSDraggingInfo>)sender {
  if (![self takesDrops]) return [super draggingUpdated:sender];
  WebView::Native* owner = owner_;
  const NSPoint point = [sender draggingLocation];
  guarded([&] { owner->report_drag(DragEvent::Phase::over, nil, point); });
  return NSDragOperationCopy;
}
- (void)draggingExited:(id<NSDraggingInfo>)sender {
  if (![self takesDrops]) {
    [super draggingExited:sender];
    return;
  }
  WebView::Native* owner = owner_;
  const NSPoint point = [sender draggingLocation];
  guarded([&] { owner->report_drag(DragEvent::Phase::leave, nil, point); });
}
- (BOOL)prepareForDragOperation:(id<NSDraggingInfo>)sender {
  if (![self takesDrops]) return [super prepareForDragOperation:sender];
  return YES;
}
- (BOOL)performDragOperation:(id<NSDraggingInfo>)sender {
  if (![self takesDrops]) return [super performDragOperation:sender];
  WebView::Native* owner = owner_;
  NSArray* paths = [self pathsOf:sender];
  const NSPoint point = [sender draggingLocation];
  guarded([&] { owner->report_drag(DragEvent::Phase::drop, paths, point); });
  return YES;
}
// The engine's items that cannot work in this window go (context_menu.hpp).
- (void)willOpenMenu:(NSMenu*)menu withEvent:(NSEvent*)event {
  std::vector<capsule::platform::appkit::ContextMenuItem> items;
  for (NSMenuItem* item in [menu itemArray])
    items.push_back({utf8([item identifier]), [item isSeparatorItem] == YES});
  const std::vector<bool> kept = capsule::platform::appkit::kept_context_menu_items(items);
  for (NSInteger i = [menu numberOfItems] - 1; i >= 0; --i) {
    if (!kept[static_cast<std::size_t>(i)]) [menu removeItemAtIndex:i];
  }
  [super willOpenMenu:menu withEvent:event];
}
- (void)otherMouseDown:(NSEvent*)event {
  const NSInteger button = [event buttonNumber];
  if (!owner_ || (button != kBackButton && button != kForwardButton)) {
    [super otherMouseDown:event];
    return;
  }
  WebView::Native* owner = owner_;
  guarded([&] { owner->dispatch_navigation_button(event, true); });
}
- (void)otherMouseUp:(NSEvent*)event {
  const NSInteger button = [event buttonNumber];
  if (!owner_ || (button != kBackButton && button != kForwardButton)) {
    [super otherMouseUp:event];
    return;
  }
  WebView::Native* owner = owner_;
  guarded([&] { owner->dispatch_navigation_button(event, false); });
}
@end

// The host's policies for navigations, responses, new windows, file choosers and capture
// devices, and the engine's content process.
@interface CapsuleWebViewDelegate : NSObject <WKNavigationDelegate, WKUIDelegate> {
 @public
  WebView::Native* owner_;
}
@end

@implementation CapsuleWebViewDelegate
- (void)webView:(WKWebView*)webView
    decidePolicyForNavigationAction:(WKNavigationAction*)action
                    decisionHandler:(void (^)(WKNavigationActionPolicy))decisionHandler {
  // Nothing is ever saved: a link that asks to be downloaded goes nowhere.
  if ([action shouldPerformDownload]) {
    decisionHandler(WKNavigationActionPolicyCancel);
    return;
  }
  WebView::Native* owner = owner_;
  NSURL* target = [[action request] URL];
  const std::string url = utf8([target absoluteString]);
  const bool allowed =
      owner && guarded([&] {
        return !owner->options.allow_navigation || owner->options.allow_navigation(url);
      });
  // A frame keeps its document rather than show the engine's error for a scheme it cannot
  // show; a link the user followed may go to the desktop instead. New windows come to nothing
  // whatever their scheme.
  if (allowed && [action targetFrame] && ![self frameCanShow:target]) {
    decisionHandler(WKNavigationActionPolicyCancel);
    if ([action navigationType] == WKNavigationTypeLinkActivated) {
      [self offerToOpen:target overWebView:webView];
    }
    return;
  }
  // The response the view gets next is this request's; WKNavigationResponse has no request.
  if (allowed && [[action targetFrame] isMainFrame]) {
    guarded([&] { owner->loads->requesting(utf8([[action request] HTTPMethod])); });
  }
  decisionHandler(allowed ? WKNavigationActionPolicyAllow : WKNavigationActionPolicyCancel);
}
- (BOOL)frameCanShow:(NSURL*)url {
  NSString* scheme = [[url scheme] lowercaseString];
  if (!scheme) return NO;
  if ([WKWebView handlesURLScheme:scheme]) return YES;
  const std::string name = utf8(scheme);
  for (const std::string& host_scheme : owner_->host_schemes) {
    if (host_scheme == name) return YES;
  }
  return NO;
}
// Asks whether the application the desktop opens such links with may have the link, and hands
// it over on Open; one question at a time, none when no application takes it.
- (void)offerToOpen:(NSURL*)url overWebView:(WKWebView*)webView {
  WebView::Native* owner = owner_;
  if (owner->asking_to_open) return;
  NSURL* application = [[NSWorkspace sharedWorkspace] URLForApplicationToOpenURL:url];
  if (!application) return;
  owner->asking_to_open = true;
  const std::string name =
      utf8([[NSFileManager defaultManager] displayNameAtPath:[application path]]);
  const capsule::messages::Catalogue& words = capsule::platform::user_messages();
  NSAlert* alert = [[[NSAlert alloc] init] autorelease];
  [alert setMessageText:ns_string(words.text(Message::open_link_question, {{"app", name}}))];
  [alert setInformativeText:ns_string(capsule::shortened(utf8([url absoluteString]), kLongestLink))];
  [alert addButtonWithTitle:button_title(Message::open_link_open)];
  [alert addButtonWithTitle:button_title(Message::dialog_cancel)];
  [alert beginSheetModalForWindow:[webView window]
                completionHandler:^(NSModalResponse response) {
                  if (WebView::Native* still = self->owner_) still->asking_to_open = false;
                  if (response == NSAlertFirstButtonReturn) {
                    [[NSWorkspace sharedWorkspace] openURL:url];
                  }
                }];
}
- (void)webView:(WKWebView*)webView
    decidePolicyForNavigationResponse:(WKNavigationResponse*)response
                      decisionHandler:(void (^)(WKNavigationResponsePolicy))decisionHandler {
  // Nothing is ever saved; what the frame cannot show leaves its document in place.
  NSString* disposition = nil;
  NSString* retry_after = nil;
  NSInteger status = 0;
  id answer = [response response];
  if ([answer isKindOfClass:[NSHTTPURLResponse class]]) {
    NSHTTPURLResponse* http = answer;
    disposition = [http valueForHTTPHeaderField:@"Content-Disposition"];
    retry_after = [http valueForHTTPHeaderField:@"Retry-After"];
    status = [http statusCode];
  }
  const bool shown =
      capsule::platform::shows_response(utf8(disposition), [response canShowMIMEType]);
  WebView::Native* owner = owner_;
  if (shown && owner && [response isForMainFrame]) {
    guarded([&] {
      owner->loads->responding(
          utf8([[answer URL] absoluteString]), static_cast<int>(status),
          retry_after ? std::optional<std::string>(utf8(retry_after)) : std::nullopt);
    });
  }
  decisionHandler(shown ? WKNavigationResponsePolicyAllow : WKNavigationResponsePolicyCancel);
}
- (void)webView:(WKWebView*)webView didStartProvisionalNavigation:(WKNavigation*)navigation {
  WebView::Native* owner = owner_;
  if (owner) guarded([&] { owner->loads->started(navigation); });
}
- (void)webView:(WKWebView*)webView didCommitNavigation:(WKNavigation*)navigation {
  WebView::Native* owner = owner_;
  if (!owner) return;
  // A new document may show dialogs again.
  owner->dialogs_in_document = 0;
  owner->dialogs_stopped = false;
  guarded([&] { owner->loads->committed(navigation); });
}
- (void)webView:(WKWebView*)webView didFinishNavigation:(WKNavigation*)navigation {
  WebView::Native* owner = owner_;
  if (owner) guarded([&] { owner->loads->finished(navigation); });
}
- (void)webView:(WKWebView*)webView
    didFailProvisionalNavigation:(WKNavigation*)navigation
                       withError:(NSError*)error {
  WebView::Native* owner = owner_;
  if (owner) guarded([&] { owner->loads->failed(navigation, error); });
}
- (void)webView:(WKWebView*)webView
    didFailNavigation:(WKNavigation*)navigation
            withError:(NSError*)error {
  WebView::Native* owner = owner_;
  if (owner) guarded([&] { owner->loads->failed(navigation, error); });
}
- (void)observeValueForKeyPath:(NSString*)keyPath
                      ofObject:(id)object
                        change:(NSDictionary*)change
                       context:(void*)context {
  WebView::Native* owner = owner_;
  if (owner) guarded([&] { owner->loads->progressed(); });
}
- (void)webViewWebContentProcessDidTerminate:(WKWebView*)webView {
  WebView::Native* owner = owner_;
  if (owner && owner->options.web_process_terminated)
    guarded([&] { owner->options.web_process_terminated(); });
}
- (WKWebView*)webView:(WKWebView*)webView
    createWebViewWithConfiguration:(WKWebViewConfiguration*)configuration
               forNavigationAction:(WKNavigationAction*)action
                    windowFeatures:(WKWindowFeatures*)features {
  // No new windows: window.open gives null.
  return nil;
}
- (void)webView:(WKWebView*)webView
    runOpenPanelWithParameters:(WKOpenPanelParameters*)parameters
              initiatedByFrame:(WKFrameInfo*)frame
             completionHandler:(void (^)(NSArray<NSURL*>*))completionHandler {
  NSOpenPanel* panel = [NSOpenPanel openPanel];
  [panel setAllowsMultipleSelection:[parameters allowsMultipleSelection]];
  [panel setCanChooseDirectories:[parameters allowsDirectories]];
  [panel setCanChooseFiles:YES];
  void (^done)(NSArray<NSURL*>*) = [completionHandler copy];
  [panel beginSheetModalForWindow:[webView window]
                completionHandler:^(NSModalResponse result) {
                  done(result == NSModalResponseOK ? [panel URLs] : nil);
                  [done release];
                }];
}
- (void)webView:(WKWebView*)webView
    requestMediaCapturePermissionForOrigin:(WKSecurityOrigin*)origin
                          initiatedByFrame:(WKFrameInfo*)frame
                                      type:(WKMediaCaptureType)type
                           decisionHandler:(void (^)(WKPermissionDecision))decisionHandler {
  // The host's own permission rules decide what the page may do with the devices.
  decisionHandler(WKPermissionDecisionGrant);
}
// The page's alert, confirm and prompt: sheets of the window, titled with the product's name
// rather than the page's origin.
- (NSAlert*)alertWithMessage:(NSString*)message {
  NSAlert* alert = [[[NSAlert alloc] init] autorelease];
  NSString* name = [[[NSBundle mainBundle] infoDictionary] objectForKey:@"CFBundleName"];
  [alert setMessageText:name ? name : [[NSProcessInfo processInfo] processName]];
  [alert setInformativeText:message];
  return alert;
}
// Shows a page's dialog and gives `answered` the button chosen. From the document's second
// dialog on, the dialog offers to stop the document's dialogs; once stopped, they are answered
// at once as cancelled (an alert closed, a confirm false, a prompt null).
- (void)present:(NSAlert*)alert
      overWebView:(WKWebView*)webView
         answered:(void (^)(NSModalResponse response))answered {
  WebView::Native* owner = owner_;
  if (!owner || owner->dialogs_stopped) {
    answered(NSModalResponseCancel);
    return;
  }
  const bool may_stop = ++owner->dialogs_in_document > 1;
  if (may_stop) {
    [alert setShowsSuppressionButton:YES];
    [[alert suppressionButton] setTitle:button_title(Message::dialog_stop_page)];
  }
  [alert beginSheetModalForWindow:[webView window]
                completionHandler:^(NSModalResponse response) {
                  WebView::Native* still = self->owner_;
                  if (still && may_stop &&
                      [[alert suppressionButton] state] == NSControlStateValueOn) {
                    still->dialogs_stopped = true;
                  }
                  answered(response);
                }];
}
- (void)webView:(WKWebView*)webView
    runJavaScriptAlertPanelWithMessage:(NSString*)message
                      initiatedByFrame:(WKFrameInfo*)frame
                     completionHandler:(void (^)(void))completionHandler {
  NSAlert* alert = [self alertWithMessage:message];
  [alert addButtonWithTitle:button_title(Message::dialog_ok)];
  [self present:alert
      overWebView:webView
         answered:^(NSModalResponse response) {
           completionHandler();
         }];
}
- (void)webView:(WKWebView*)webView
    runJavaScriptConfirmPanelWithMessage:(NSString*)message
                        initiatedByFrame:(WKFrameInfo*)frame
                       completionHandler:(void (^)(BOOL))completionHandler {
  NSAlert* alert = [self alertWithMessage:message];
  [alert addButtonWithTitle:button_title(Message::dialog_ok)];
  [alert addButtonWithTitle:button_title(Message::dialog_cancel)];
  [self present:alert
      overWebView:webView
         answered:^(NSModalResponse response) {
           completionHandler(response == NSAlertFirstButtonReturn);
         }];
}
- (void)webView:(WKWebView*)webView
    runJavaScriptTextInputPanelWithPrompt:(NSString*)prompt
                              defaultText:(NSString*)defaultText
                         initiatedByFrame:(WKFrameInfo*)frame
                        completionHandler:(void (^)(NSString*))completionHandler {
  NSAlert* alert = [self alertWithMessage:prompt];
  [alert addButtonWithTitle:button_title(Message::dialog_ok)];
  [alert addButtonWithTitle:button_title(Message::dialog_cancel)];
  NSTextField* field = [[[NSTextField alloc] initWithFrame:NSMakeRect(0, 0, 260, 24)] autorelease];
  [field setStringValue:defaultText ? defaultText : @""];
  [alert setAccessoryView:field];
  [[alert window] setInitialFirstResponder:field];
  [self present:alert
      overWebView:webView
         answered:^(NSModalResponse response) {
           // A prompt left without OK answers null.
           completionHandler(response == NSAlertFirstButtonReturn ? [field stringValue] : nil);
         }];
}
@end

// One handler of window.webkit.messageHandlers; only string bodies reach the host.
@interface CapsuleScriptMessageReceiver : NSObject <WKScriptMessageHandler> {
  std::function<void(std::string)> _on_message;
}
- (instancetype)initWithHandler:(std::function<void(std::string)>)on_message;
- (void)forget;
@end

@implementation CapsuleScriptMessageReceiver
- (instancetype)initWithHandler:(std::function<void(std::string)>)on_message {
  if ((self = [super init])) _on_message = std::move(on_message);
  return self;
}
- (void)forget {
  _on_message = nullptr;
}
- (void)userContentController:(WKUserContentController*)controller
      didReceiveScriptMessage:(WKScriptMessage*)message {
  id body = [message body];
  if (!_on_message || ![body isKindOfClass:[NSString class]]) return;
  std::function<void(std::string)>& on_message = _on_message;
  const std::string text = utf8(body);
  guarded([&] { on_message(text); });
}
@end

namespace capsule::platform {

WebView::Native::Native(Window::Native& window, WebViewOptions view_options)
    : options(std::move(view_options)), message_receivers([[NSMutableArray alloc] init]) {
  WKWebViewConfiguration* configuration = [[[WKWebViewConfiguration alloc] init] autorelease];
  [configuration setWebsiteDataStore:[WKWebsiteDataStore defaultDataStore]];
  [configuration setMediaTypesRequiringUserActionForPlayback:WKAudiovisualMediaTypeNone];
  WKUserContentController* content = [configuration userContentController];
  for (const std::string& source : options.initialization_scripts) {
    WKUserScript* script =
        [[[WKUserScript alloc] initWithSource:ns_string(source)
                                injectionTime:WKUserScriptInjectionTimeAtDocumentStart
                             forMainFrameOnly:YES] autorelease];
    [content addUserScript:script];
  }
  for (CustomScheme& scheme : options.schemes) {
    host_schemes.push_back(scheme.name);
    NSString* name = ns_string(scheme.name);
    CapsuleSchemeHandler* handler =
        [[[CapsuleSchemeHandler alloc] initWithScheme:std::move(scheme)] autorelease];
    [configuration setURLSchemeHandler:handler forURLScheme:name];
  }
  for (ScriptMessageHandler& handler : options.message_handlers) {
    CapsuleScriptMessageReceiver* receiver = [[[CapsuleScriptMessageReceiver alloc]
        initWithHandler:std::move(handler.on_message)] autorelease];
    [message_receivers addObject:receiver];
    [content addScriptMessageHandler:receiver name:ns_string(handler.name)];
    message_handler_names.push_back(handler.name);
  }

  view = [[CapsuleWebView alloc] initWithFrame:NSMakeRect(0, 0, 0, 0) configuration:configuration];
  view->owner_ = this;
  delegate = [[CapsuleWebViewDelegate alloc] init];
  delegate->owner_ = this;
  loads.emplace(view, options);
  [view setNavigationDelegate:delegate];
  [view setUIDelegate:delegate];
  [view addObserver:delegate forKeyPath:@"estimatedProgress" options:0 context:nullptr];
  [view setAllowsBackForwardNavigationGestures:NO];
  if (options.user_agent) [view setCustomUserAgent:ns_string(*options.user_agent)];
  zoom_state = appkit::application_data_folder(options.data_store_name) / "page-zoom";
  zoom_kept = read_zoom_state(zoom_state);
  [view setPageZoom:zoom_kept / 100.0];

  window.adopt_content(view);
  NSURL* url = [NSURL URLWithString:ns_string(options.url)];
  if (url) [view loadRequest:[NSURLRequest requestWithURL:url]];
}

WebView::Native::~Native() {
  view->owner_ = nullptr;
  delegate->owner_ = nullptr;
  [view removeObserver:delegate forKeyPath:@"estimatedProgress"];
  [view setNavigationDelegate:nil];
  [view setUIDelegate:nil];
  [view stopLoading];
  loads.reset();
  // The content controller retains its handlers, and the page could still post to them.
  WKUserContentController* content = [[view configuration] userContentController];
  for (const std::string& name : message_handler_names)
    [content removeScriptMessageHandlerForName:ns_string(name)];
  for (CapsuleScriptMessageReceiver* receiver in message_receivers) [receiver forget];
  // The window outlives its web view and keeps an empty content view.
  if (NSWindow* window = [view window])
    [window setContentView:[[[NSView alloc] initWithFrame:NSMakeRect(0, 0, 0, 0)] autorelease]];
  [message_receivers release];
  [delegate release];
  [view release];
}

void WebView::Native::zoom(ZoomStep step) {
  const int percent = zoomed(static_cast<int>(std::lround([view pageZoom] * 100)), step);
  [view setPageZoom:percent / 100.0];
  if (percent == zoom_kept) return;
  zoom_kept = percent;
  if (!write_zoom_state(zoom_state, percent)) {
    log::error("the page zoom could not be kept in {}", zoom_state.string());
  }
}

void WebView::Native::report_drag(DragEvent::Phase phase, NSArray* urls, NSPoint point) {
  const NSPoint local = [view convertPoint:point fromView:nil];
  const double y = [view isFlipped] ? local.y : [view bounds].size.height - local.y;
  DragEvent event;
  event.phase = phase;
  for (NSURL* url in urls) {
    if ([url isFileURL]) event.paths.push_back(utf8([url path]));
  }
  event.x = static_cast<std::int32_t>(local.x);
  event.y = static_cast<std::int32_t>(y);
  options.on_drag(std::move(event));
}

void WebView::Native::dispatch_navigation_button(NSEvent* event, bool press) {
  const bool forward = [event buttonNumber] == kForwardButton;
  const NSPoint local = [view convertPoint:[event locationInWindow] fromView:nil];
  const double y = [view isFlipped] ? local.y : [view bounds].size.height - local.y;
  const NSPoint screen = [NSEvent mouseLocation];
  NSArray* screens = [NSScreen screens];
  const double primary_height = [screens count] ? [[screens objectAtIndex:0] frame].size.height : 0;
  const NSEventModifierFlags flags = [event modifierFlags];
  const int modifiers = ((flags & NSEventModifierFlagControl) ? 1 : 0) |
                        ((flags & NSEventModifierFlagShift) ? 2 : 0) |
                        ((flags & NSEventModifierFlagOption) ? 4 : 0) |
                        ((flags & NSEventModifierFlagCommand) ? 8 : 0);
  NSDictionary* arguments = @{
    @"type" : press ? @"mousedown" : @"mouseup",
    @"button" : @(forward ? 4 : 3),
    @"buttons" : @(press ? (forward ? 16 : 8) : 0),
    @"x" : @(local.x),
    @"y" : @(y),
    @"screenX" : @(screen.x),
    @"screenY" : @(primary_height - screen.y),
    @"detail" : @([event clickCount]),
    @"modifiers" : @(modifiers),
  };
  const auto& body = embedded::mouse_navigation_js;
  NSString* script = ns_string(std::string(body));
  CapsuleWebView* target = view;
  // A release the page did not cancel goes back or forward in its history.
  [view callAsyncJavaScript:script
                  arguments:arguments
                    inFrame:nil
             inContentWorld:[WKContentWorld pageWorld]
          completionHandler:^(id result, NSError* error) {
            if (press || error || ![result isKindOfClass:[NSNumber class]] || ![result boolValue])
              return;
            if (forward) {
              [target goForward];
            } else {
              [target goBack];
            }
          }];
}

Result<std::unique_ptr<WebView>> WebView::create(Window& window, WebViewOptions options) {
  appkit::require_main_thread();
  // The default store, the one persistent store macOS 12 has, is the bundle's own.
  const std::string bundle = utf8([[NSBundle mainBundle] bundleIdentifier]);
  if (options.data_store_name != bundle) {
    return make_error("macOS keeps website data under the bundle identifier \"" + bundle +
                      "\", not under \"" + options.data_store_name + "\"");
  }
  return std::unique_ptr<WebView>(
      new WebView(std::make_unique<Native>(*window.native_, std::move(options))));
}

WebView::WebView(std::unique_ptr<Native> native) : native_(std::move(native)) {}

WebView::~WebView() { appkit::require_main_thread(); }

void WebView::load_url(const std::string& url) {
  appkit::require_main_thread();
  NSURL* address = [NSURL URLWithString:ns_string(url)];
  if (address) [native_->view loadRequest:[NSURLRequest requestWithURL:address]];
}

void WebView::reload() {
  appkit::require_main_thread();
  native_->loads->reload();
}

void WebView::show_in_place(const std::string& html, const std::string& url) {
  appkit::require_main_thread();
  native_->loads->show_in_place(html, url);
}

std::string WebView::committed_url() const {
  appkit::require_main_thread();
  return native_->loads->committed_url();
}

bool WebView::load_pending() const {
  appkit::require_main_thread();
  return native_->loads->load_pending();
}

std::string WebView::url() const {
  appkit::require_main_thread();
  return utf8([[native_->view URL] absoluteString]);
}

void WebView::evaluate_script(const std::string& source) {
  appkit::require_main_thread();
  [native_->view evaluateJavaScript:ns_string(source) completionHandler:nil];
}

void WebView::evaluate_script_for_value(const std::string& source,
                                        std::function<void(Result<std::string>)> done) {
  appkit::require_main_thread();
  // The source runs as it is, not through eval, which a page's Content-Security-Policy may
  // forbid; WebKit hands back Foundation objects, written out as JSON here.
  auto callback = std::make_shared<std::function<void(Result<std::string>)>>(std::move(done));
  [native_->view evaluateJavaScript:ns_string(source)
                  completionHandler:^(id result, NSError* error) {
                    guarded([&] {
                      if (error) return (*callback)(make_error(utf8([error localizedDescription])));
                      std::optional<std::string> json = appkit::json_text_of(result);
                      if (!json)
                        return (*callback)(make_error("the script's value has no JSON form"));
                      (*callback)(std::move(*json));
                    });
                  }];
}

void WebView::focus() {
  appkit::require_main_thread();
  [[native_->view window] makeFirstResponder:native_->view];
}

}  // namespace capsule::platform
