// What the backend uses of WebKit, declared from Apple's documentation of the framework
// (developer.apple.com/documentation/webkit), by the pages named here. Public API only: what
// the documentation does not list (WebKit's private, underscore-prefixed SPI, such as the
// identifiers of its context-menu items) is left out, so that a use of it fails the check.
// - "WKWebView": "handlesURLScheme:" (macOS 10.13), initWithFrame:configuration:,
//   configuration, navigationDelegate, UIDelegate,
//   loadRequest:, "loadSimulatedRequest:responseHTMLString:" (macOS 12), reload, stopLoading,
//   goBack, goForward, URL, estimatedProgress (key-value observable), customUserAgent,
//   allowsBackForwardNavigationGestures, "evaluateJavaScript:completionHandler:",
//   "callAsyncJavaScript:arguments:inFrame:inContentWorld:completionHandler:" (macOS 11),
//   "pageZoom" (macOS 11).
// - "WKWebViewConfiguration": websiteDataStore, userContentController,
//   mediaTypesRequiringUserActionForPlayback with "WKAudiovisualMediaTypes",
//   "setURLSchemeHandler:forURLScheme:".
// - "WKWebsiteDataStore": defaultDataStore.
// - "WKUserContentController": addUserScript:, "addScriptMessageHandler:name:" (the controller
//   keeps a strong reference to the handler), removeScriptMessageHandlerForName:.
// - "WKUserScript": initWithSource:injectionTime:forMainFrameOnly: with
//   "WKUserScriptInjectionTime".
// - "WKScriptMessageHandler", "WKScriptMessage": body, frameInfo, name.
// - "WKURLSchemeHandler" and "WKURLSchemeTask": request, didReceiveResponse:, didReceiveData:,
//   didFinish, didFailWithError: (each raises an exception once the task is stopped).
// - "WKNavigationDelegate" with "WKNavigation", "WKNavigationAction" (request, targetFrame,
//   navigationType with "WKNavigationType", shouldPerformDownload, macOS 11.3),
//   "WKNavigationActionPolicy", "WKNavigationResponse"
//   (response, canShowMIMEType, forMainFrame), "WKNavigationResponsePolicy".
// - "WKUIDelegate" with "WKWindowFeatures", "WKOpenPanelParameters", "WKFrameInfo",
//   "WKSecurityOrigin", "WKMediaCaptureType" and "WKPermissionDecision" (macOS 12).
// - "WKContentWorld": pageWorld, defaultClientWorld.
#pragma once

#import <AppKit/AppKit.h>

// Object and block pointers from here to the matching end count as nonnull unless marked, so a
// nullable mark below is a real case that callers must handle.
NS_ASSUME_NONNULL_BEGIN

@class WKWebView;
@class WKWebViewConfiguration;

// A bit mask: audio is 1, video is 2 and both together are 3. The value for all sets every bit, so
// it passes a bit test for audio or video but is not equal to 3.
typedef NS_OPTIONS(NSUInteger, WKAudiovisualMediaTypes) {
  // As the value of mediaTypesRequiringUserActionForPlayback, an empty mask lets media start
  // without a user gesture.
  WKAudiovisualMediaTypeNone = 0,
  WKAudiovisualMediaTypeAudio = 1 << 0,
  WKAudiovisualMediaTypeVideo = 1 << 1,
  WKAudiovisualMediaTypeAll = NSUIntegerMax,
};

// Document start runs a script before the page's own scripts, so what it defines is there for
// them; document end runs it once the document is parsed, when its elements can be found.
typedef NS_ENUM(NSInteger, WKUserScriptInjectionTime) {
  WKUserScriptInjectionTimeAtDocumentStart,
  WKUserScriptInjectionTimeAtDocumentEnd,
};

// Cancel is 0, so a zero-initialised policy refuses the navigation.
typedef NS_ENUM(NSInteger, WKNavigationActionPolicy) {
  WKNavigationActionPolicyCancel,
  WKNavigationActionPolicyAllow,
  WKNavigationActionPolicyDownload,
};

// Numbered like the action policy (0 cancel, 1 allow, 2 download) but a distinct type, asked for
// later, once the response's headers have arrived.
typedef NS_ENUM(NSInteger, WKNavigationResponsePolicy) {
  WKNavigationResponsePolicyCancel,
  WKNavigationResponsePolicyAllow,
  WKNavigationResponsePolicyDownload,
};

// These are plain numbers, not bits: camera is 0, microphone 1 and both 2. Combining camera and
// microphone with a bitwise or gives 1, the microphone alone, so compare with equality.
typedef NS_ENUM(NSInteger, WKMediaCaptureType) {
  WKMediaCaptureTypeCamera,
  WKMediaCaptureTypeMicrophone,
  WKMediaCaptureTypeCameraAndMicrophone,
};

// Unlike the navigation policies, 0 does not refuse here: it has WebKit ask the user. A refusal
// must name the deny value, 2.
typedef NS_ENUM(NSInteger, WKPermissionDecision) {
  WKPermissionDecisionPrompt,
  WKPermissionDecisionGrant,
  WKPermissionDecisionDeny,
};

@interface WKSecurityOrigin : NSObject
@property(readonly, copy) NSString* protocol;
@property(readonly, copy) NSString* host;
// WebKit gives 0 when the origin uses its scheme's default port, so an https origin on 443 reports
// 0; comparing with 443 would miss it.
@property(readonly) NSInteger port;
@end

@interface WKFrameInfo : NSObject <NSCopying>
@property(readonly, getter=isMainFrame) BOOL mainFrame;
@property(readonly, copy) NSURLRequest* request;
@property(readonly) WKSecurityOrigin* securityOrigin;
@end

@interface WKNavigation : NSObject
@end

typedef NS_ENUM(NSInteger, WKNavigationType) {
  // Counting starts at 0 here and reaches 4 for a resubmitted form, while the last value is set to
  // -1. The type therefore cannot serve as an array index without a check.
  WKNavigationTypeLinkActivated,
  WKNavigationTypeFormSubmitted,
  WKNavigationTypeBackForward,
  WKNavigationTypeReload,
  WKNavigationTypeFormResubmitted,
  WKNavigationTypeOther = -1,
};

@interface WKNavigationAction : NSObject
@property(readonly, copy) NSURLRequest* request;
@property(readonly) WKNavigationType navigationType;
// Nil when the navigation is aimed at a new window. Reading mainFrame through nil yields NO, so
// test for nil first to tell a new window from a subframe.
@property(nullable, readonly, copy) WKFrameInfo* targetFrame;
@property(readonly) BOOL shouldPerformDownload;
@end

@interface WKNavigationResponse : NSObject
@property(readonly, getter=isForMainFrame) BOOL forMainFrame;
// Only an HTTP load carries an NSHTTPURLResponse here; check the class before reading a status
// code or header fields.
@property(readonly, copy) NSURLResponse* response;
// When NO, WebKit cannot display the content, so the choice left is to download or cancel.
@property(readonly) BOOL canShowMIMEType;
@end

@interface WKWindowFeatures : NSObject
@end

@interface WKOpenPanelParameters : NSObject
@property(readonly) BOOL allowsDirectories;
@property(readonly) BOOL allowsMultipleSelection;
@end

@interface WKContentWorld : NSObject
@property(class, readonly) WKContentWorld* pageWorld;
// Scripts in this world share the DOM with the page but not its JavaScript globals: a variable set
// in pageWorld is not visible here, nor the other way round.
@property(class, readonly) WKContentWorld* defaultClientWorld;
@end

@interface WKUserScript : NSObject <NSCopying>
- (instancetype)initWithSource:(NSString*)source
                 injectionTime:(WKUserScriptInjectionTime)injectionTime
              forMainFrameOnly:(BOOL)forMainFrameOnly;
@property(readonly, copy) NSString* source;
@end

@interface WKScriptMessage : NSObject
@property(readonly) id body;
@property(readonly, copy) NSString* name;
// Subframes can post messages too, so a handler meant for the top page has to check mainFrame or
// the security origin here.
@property(readonly) WKFrameInfo* frameInfo;
@end

@class WKUserContentController;

// Since the controller retains its handler, a handler that also owns the web view forms a cycle
// through the view's configuration. Removing the handler by name breaks it.
@protocol WKScriptMessageHandler <NSObject>
@required
- (void)userContentController:(WKUserContentController*)userContentController
      didReceiveScriptMessage:(WKScriptMessage*)message;
@end

@interface WKUserContentController : NSObject
- (void)addUserScript:(WKUserScript*)userScript;
- (void)addScriptMessageHandler:(id<WKScriptMessageHandler>)scriptMessageHandler
                           name:(NSString*)name;
- (void)removeScriptMessageHandlerForName:(NSString*)name;
@end

@interface WKWebsiteDataStore : NSObject
+ (WKWebsiteDataStore*)defaultDataStore;
@property(readonly, getter=isPersistent) BOOL persistent;
@end

@protocol WKURLSchemeTask <NSObject>
@property(readonly, copy) NSURLRequest* request;
- (void)didReceiveResponse:(NSURLResponse*)response;
- (void)didReceiveData:(NSData*)data;
- (void)didFinish;
- (void)didFailWithError:(NSError*)error;
// The order is fixed: one response first, then data in any number of pieces, then either finish or
// fail, after which the task accepts no further call.
@end

@protocol WKURLSchemeHandler <NSObject>
- (void)webView:(WKWebView*)webView startURLSchemeTask:(id<WKURLSchemeTask>)urlSchemeTask;
- (void)webView:(WKWebView*)webView stopURLSchemeTask:(id<WKURLSchemeTask>)urlSchemeTask;
@end

@interface WKWebViewConfiguration : NSObject <NSCopying>
@property(strong) WKWebsiteDataStore* websiteDataStore;
@property(strong) WKUserContentController* userContentController;
@property WKAudiovisualMediaTypes mediaTypesRequiringUserActionForPlayback;
- (void)setURLSchemeHandler:(nullable id<WKURLSchemeHandler>)urlSchemeHandler
               forURLScheme:(NSString*)urlScheme;
- (nullable id<WKURLSchemeHandler>)urlSchemeHandlerForURLScheme:(NSString*)urlScheme;
// Register scheme handlers before creating the view, which copies its configuration. WebKit raises
// an exception for a scheme it handles itself, and for one that already has a handler.
@end

@protocol WKNavigationDelegate <NSObject>
@optional
- (void)webView:(WKWebView*)webView
    decidePolicyForNavigationAction:(WKNavigationAction*)navigationAction
                    decisionHandler:(void (^)(WKNavigationActionPolicy))decisionHandler;
- (void)webView:(WKWebView*)webView
    decidePolicyForNavigationResponse:(WKNavigationResponse*)navigationResponse
                      decisionHandler:(void (^)(WKNavigationResponsePolicy))decisionHandler;
- (void)webView:(WKWebView*)webView didStartProvisionalNavigation:(null_unspecified WKNavigation*)navigation;
- (void)webView:(WKWebView*)webView didCommitNavigation:(null_unspecified WKNavigation*)navigation;
- (void)webView:(WKWebView*)webView didFinishNavigation:(null_unspecified WKNavigation*)navigation;
- (void)webView:(WKWebView*)webView
    didFailProvisionalNavigation:(null_unspecified WKNavigation*)navigation
                       withError:(NSError*)error;
- (void)webView:(WKWebView*)webView
    didFailNavigation:(null_unspecified WKNavigation*)navigation
            withError:(NSError*)error;
- (void)webViewWebContentProcessDidTerminate:(WKWebView*)webView;
// Each decision handler must be called exactly once, though it may be called later; WebKit raises
// an exception if it is dropped uncalled. A load that fails before it commits reports through the
// provisional method, a later failure through the other.
@end

@protocol WKUIDelegate <NSObject>
@optional
- (nullable WKWebView*)webView:(WKWebView*)webView
    createWebViewWithConfiguration:(WKWebViewConfiguration*)configuration
               forNavigationAction:(WKNavigationAction*)navigationAction
                    windowFeatures:(WKWindowFeatures*)windowFeatures;
- (void)webView:(WKWebView*)webView
    runOpenPanelWithParameters:(WKOpenPanelParameters*)parameters
              initiatedByFrame:(WKFrameInfo*)frame
             completionHandler:(void (^)(NSArray<NSURL*>* _Nullable URLs))completionHandler;
- (void)webView:(WKWebView*)webView
    requestMediaCapturePermissionForOrigin:(WKSecurityOrigin*)origin
                          initiatedByFrame:(WKFrameInfo*)frame
                                      type:(WKMediaCaptureType)type
                           decisionHandler:(void (^)(WKPermissionDecision decision))decisionHandler;
- (void)webView:(WKWebView*)webView
    runJavaScriptAlertPanelWithMessage:(NSString*)message
                      initiatedByFrame:(WKFrameInfo*)frame
                     completionHandler:(void (^)(void))completionHandler;
- (void)webView:(WKWebView*)webView
    runJavaScriptConfirmPanelWithMessage:(NSString*)message
                        initiatedByFrame:(WKFrameInfo*)frame
                       completionHandler:(void (^)(BOOL result))completionHandler;
- (void)webView:(WKWebView*)webView
    runJavaScriptTextInputPanelWithPrompt:(NSString*)prompt
                              defaultText:(nullable NSString*)defaultText
                         initiatedByFrame:(WKFrameInfo*)frame
                        completionHandler:(void (^)(NSString* _Nullable result))completionHandler;
// Completion handlers here must also be called once. Nil file URLs or nil prompt text mean that
// the user cancelled, while an empty string is an answer. A view returned for a new window must be
// built with the configuration passed in; nil opens none.
@end

@interface WKWebView : NSView
+ (BOOL)handlesURLScheme:(NSString*)urlScheme;
- (instancetype)initWithFrame:(NSRect)frame configuration:(WKWebViewConfiguration*)configuration;
// Reading this gives a copy, so setting its properties does not change the live view. The copy
// refers to the same user content controller, through which scripts and message handlers can still
// be added.
@property(readonly, copy) WKWebViewConfiguration* configuration;
// Weak, as is UIDelegate: something else must keep the delegate alive, or the property turns nil
// and the callbacks stop.
@property(nullable, weak) id<WKNavigationDelegate> navigationDelegate;
@property(nullable, weak) id<WKUIDelegate> UIDelegate;
- (nullable WKNavigation*)loadRequest:(NSURLRequest*)request;
- (WKNavigation*)loadSimulatedRequest:(NSURLRequest*)request
                   responseHTMLString:(NSString*)string;
- (nullable WKNavigation*)reload;
- (void)stopLoading;
- (nullable WKNavigation*)goBack;
- (nullable WKNavigation*)goForward;
@property(nullable, readonly, copy) NSURL* URL;
// Runs from 0.0 to 1.0, so 0.5 is an estimated half of the load.
@property(readonly) double estimatedProgress;
// Nil or an empty string brings back WebKit's default user agent.
@property(nullable, copy) NSString* customUserAgent;
@property BOOL allowsBackForwardNavigationGestures;
// A factor, not a percentage: 1.0 is the normal size and 1.5 enlarges the page by half.
@property CGFloat pageZoom;
- (void)evaluateJavaScript:(NSString*)javaScriptString
         completionHandler:(void (^_Nullable)(_Nullable id result,
                                              NSError* _Nullable error))completionHandler;
- (void)callAsyncJavaScript:(NSString*)functionBody
                  arguments:(nullable NSDictionary<NSString*, id>*)arguments
                    inFrame:(nullable WKFrameInfo*)frame
             inContentWorld:(WKContentWorld*)contentWorld
          completionHandler:(void (^_Nullable)(_Nullable id result,
                                               NSError* _Nullable error))completionHandler;
// evaluateJavaScript runs in the main frame's page world. callAsyncJavaScript takes a function
// body, passes the arguments as named variables, which avoids splicing values into source text,
// and waits for a returned promise; a nil frame means the main frame.
@end

NS_ASSUME_NONNULL_END
