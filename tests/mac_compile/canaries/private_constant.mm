// WebKit names this context-menu item only in its private headers, so a Mac's SDK does not
// declare it.
// refused: use of undeclared identifier 'WKMenuItemIdentifierDownloadImage'
#import <WebKit/WebKit.h>

NSString* download_image_item() { return WKMenuItemIdentifierDownloadImage; }
