// GNUstep's AppKit, and what Apple's AppKit has besides that the backend uses, declared from
// Apple's documentation of the framework (developer.apple.com/documentation/appkit), by the
// pages named here. GNUstep 0.29 knows some of these under their older names only.
// - NSApplication: "setActivationPolicy:", "helpMenu".
// - NSWindow: "tabbingMode" with "NSWindowTabbingMode", "toggleFullScreen:",
//   "endSheet:returnCode:".
// - NSView and NSWindow, "effectiveAppearance" (NSAppearanceCustomization); NSView,
//   "willOpenMenu:withEvent:".
// - NSEvent: "NSEventModifierFlags", "NSEventType" (NSEventTypeApplicationDefined).
// - NSBitmapImageRep: "NSBitmapFormat" (NSBitmapFormatAlphaNonpremultiplied).
// - NSApplication: "NSAboutPanelOptionKey" and its five keys.
// - NSProgressIndicator: "NSProgressIndicatorStyle" (NSProgressIndicatorStyleBar).
// - NSPasteboard: "readObjectsForClasses:options:", "NSPasteboardReadingOptionKey"
//   (NSPasteboardURLReadingFileURLsOnlyKey).
// - NSAlert: "beginSheetModalForWindow:completionHandler:", "accessoryView",
//   "showsSuppressionButton", "suppressionButton".
// - NSMenuItem: "separatorItem" is an NSMenuItem; it adopts
//   "NSUserInterfaceItemIdentification" ("identifier").
// - NSWorkspace: "NSWorkspaceOpenConfiguration" ("activates"),
//   "openURLs:withApplicationAtURL:configuration:completionHandler:",
//   "URLForApplicationToOpenURL:", "URLsForApplicationsToOpenURL:",
//   "URLForApplicationWithBundleIdentifier:", "activateFileViewerSelectingURLs:".
#pragma once

#include_next <AppKit/AppKit.h>

NS_ASSUME_NONNULL_BEGIN

@interface NSApplication (CapsuleAppleAppKit)
- (BOOL)setActivationPolicy:(NSApplicationActivationPolicy)activationPolicy;
@property(nullable, strong) NSMenu* helpMenu;
@end

typedef NS_ENUM(NSInteger, NSWindowTabbingMode) {
  NSWindowTabbingModeAutomatic,
  NSWindowTabbingModePreferred,
  NSWindowTabbingModeDisallowed,
};

@interface NSWindow (CapsuleAppleAppKit)
@property NSWindowTabbingMode tabbingMode;
- (void)toggleFullScreen:(nullable id)sender;
@property(readonly, strong) NSAppearance* effectiveAppearance;
- (void)endSheet:(NSWindow*)sheetWindow returnCode:(NSModalResponse)returnCode;
@end

@interface NSView (CapsuleAppleAppKit)
@property(readonly, strong) NSAppearance* effectiveAppearance;
- (void)willOpenMenu:(NSMenu*)menu withEvent:(NSEvent*)event;
@end

typedef NS_OPTIONS(NSUInteger, NSEventModifierFlags) {
  NSEventModifierFlagCapsLock = 1 << 16,
  NSEventModifierFlagShift = 1 << 17,
  NSEventModifierFlagControl = 1 << 18,
  NSEventModifierFlagOption = 1 << 19,
  NSEventModifierFlagCommand = 1 << 20,
};
static const NSEventType NSEventTypeApplicationDefined = NSApplicationDefined;

static const NSBitmapFormat NSBitmapFormatAlphaNonpremultiplied =
    NSAlphaNonpremultipliedBitmapFormat;

typedef NSString* NSAboutPanelOptionKey;
APPKIT_EXPORT NSAboutPanelOptionKey const NSAboutPanelOptionCredits;
APPKIT_EXPORT NSAboutPanelOptionKey const NSAboutPanelOptionApplicationName;
APPKIT_EXPORT NSAboutPanelOptionKey const NSAboutPanelOptionApplicationIcon;
APPKIT_EXPORT NSAboutPanelOptionKey const NSAboutPanelOptionVersion;
APPKIT_EXPORT NSAboutPanelOptionKey const NSAboutPanelOptionApplicationVersion;

static const NSProgressIndicatorStyle NSProgressIndicatorStyleBar = NSProgressIndicatorBarStyle;

typedef NSString* NSPasteboardReadingOptionKey;
APPKIT_EXPORT NSPasteboardReadingOptionKey const NSPasteboardURLReadingFileURLsOnlyKey;

@interface NSPasteboard (CapsuleAppleAppKit)
- (nullable NSArray*)readObjectsForClasses:(NSArray<Class>*)classArray
                                   options:(nullable NSDictionary<NSPasteboardReadingOptionKey, id>*)options;
@end

@interface NSAlert (CapsuleAppleAppKit)
@property(nullable, strong) NSView* accessoryView;
@property BOOL showsSuppressionButton;
@property(nullable, readonly, strong) NSButton* suppressionButton;
- (void)beginSheetModalForWindow:(NSWindow*)sheetWindow
               completionHandler:(void (^_Nullable)(NSModalResponse returnCode))handler;
@end

@interface NSMenuItem (CapsuleAppleAppKit) <NSUserInterfaceItemIdentification>
+ (NSMenuItem*)separatorItem;
@end

@interface NSWorkspaceOpenConfiguration : NSObject <NSCopying>
+ (instancetype)configuration;
@property BOOL activates;
@end

@class NSRunningApplication;

@interface NSWorkspace (CapsuleAppleAppKit)
- (void)openURLs:(NSArray<NSURL*>*)urls
    withApplicationAtURL:(NSURL*)applicationURL
           configuration:(NSWorkspaceOpenConfiguration*)configuration
       completionHandler:(void (^_Nullable)(NSRunningApplication* _Nullable app,
                                            NSError* _Nullable error))completionHandler;
- (nullable NSURL*)URLForApplicationToOpenURL:(NSURL*)url;
- (NSArray<NSURL*>*)URLsForApplicationsToOpenURL:(NSURL*)url;
- (nullable NSURL*)URLForApplicationWithBundleIdentifier:(NSString*)bundleIdentifier;
- (void)activateFileViewerSelectingURLs:(NSArray<NSURL*>*)fileURLs;
@end

NS_ASSUME_NONNULL_END
