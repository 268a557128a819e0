// An underscore-prefixed method of WKWebView is WebKit's private SPI.
// refused: instance method '-_setDrawsBackground:' not found
#import <WebKit/WebKit.h>

void draw_no_background(WKWebView* view) { [view _setDrawsBackground:NO]; }
