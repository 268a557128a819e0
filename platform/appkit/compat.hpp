#pragma once

// The one place where the backend meets the difference between Apple's AppKit and GNUstep's,
// on which the files of the backend that do not touch WebKit are built and tested on Linux.
// Every other file uses the names below, never a version check of its own.
#import <AppKit/AppKit.h>

#ifdef GNUSTEP

#include "platform/appkit/gnustep_main_queue.hpp"

// Names that GNUstep 0.29 gives in their older spelling.
#define CAPSULE_MODIFIER_COMMAND NSCommandKeyMask
#define CAPSULE_MODIFIER_SHIFT NSShiftKeyMask
#define CAPSULE_MODIFIER_OPTION NSAlternateKeyMask
#define CAPSULE_MODIFIER_CONTROL NSControlKeyMask
#define CAPSULE_EVENT_APPLICATION_DEFINED NSApplicationDefined
#define CAPSULE_BITMAP_ALPHA_NONPREMULTIPLIED NSAlphaNonpremultipliedBitmapFormat

// The About panel reads the same keys as Apple's, which GNUstep does not name.
#define CAPSULE_ABOUT_APPLICATION_NAME @"ApplicationName"
#define CAPSULE_ABOUT_APPLICATION_VERSION @"ApplicationVersion"
#define CAPSULE_ABOUT_VERSION @"Version"
#define CAPSULE_ABOUT_CREDITS @"Credits"
#define CAPSULE_ABOUT_APPLICATION_ICON @"ApplicationIcon"

#else

#define CAPSULE_MODIFIER_COMMAND NSEventModifierFlagCommand
#define CAPSULE_MODIFIER_SHIFT NSEventModifierFlagShift
#define CAPSULE_MODIFIER_OPTION NSEventModifierFlagOption
#define CAPSULE_MODIFIER_CONTROL NSEventModifierFlagControl
#define CAPSULE_EVENT_APPLICATION_DEFINED NSEventTypeApplicationDefined
#define CAPSULE_BITMAP_ALPHA_NONPREMULTIPLIED NSBitmapFormatAlphaNonpremultiplied

#define CAPSULE_ABOUT_APPLICATION_NAME NSAboutPanelOptionApplicationName
#define CAPSULE_ABOUT_APPLICATION_VERSION NSAboutPanelOptionApplicationVersion
#define CAPSULE_ABOUT_VERSION NSAboutPanelOptionVersion
#define CAPSULE_ABOUT_CREDITS NSAboutPanelOptionCredits
#define CAPSULE_ABOUT_APPLICATION_ICON NSAboutPanelOptionApplicationIcon

#endif

// Apple documents no constant for the copyright, only the key.
#define CAPSULE_ABOUT_COPYRIGHT @"Copyright"

namespace capsule::platform::appkit {

// A regular application with a Dock icon and a menu bar. GNUstep has no activation policy: every
// application is regular there.
inline void become_regular_application(NSApplication* application) {
#ifdef GNUSTEP
  (void)application;
#else
  [application setActivationPolicy:NSApplicationActivationPolicyRegular];
#endif
}

// The menu whose search field the system puts first. GNUstep has no help search.
inline void set_help_menu(NSApplication* application, NSMenu* menu) {
#ifdef GNUSTEP
  (void)application;
  (void)menu;
#else
  [application setHelpMenu:menu];
#endif
}

// One window a tab: the host gives every window its own web view and close chain.
inline void disallow_tabbing(NSWindow* window) {
#ifdef GNUSTEP
  (void)window;
#else
  [window setTabbingMode:NSWindowTabbingModeDisallowed];
#endif
}

// Runs `run(context)` on the main thread on a later turn of its loop. Thread-safe. Apple's main
// queue is served by the running application; GNUstep has none, so a queue of the backend's own
// wakes its loop.
inline void call_on_main_thread(void* context, void (*run)(void*)) {
#ifdef GNUSTEP
  post_to_main_queue(context, run);
#else
  dispatch_async_f(dispatch_get_main_queue(), context, run);
#endif
}

// Once, on the main thread, when the application is created.
inline void serve_main_thread_calls() {
#ifdef GNUSTEP
  watch_main_queue();
#endif
}

// Full screen in a space of its own. GNUstep has no full-screen windows.
inline void toggle_full_screen(NSWindow* window) {
#ifdef GNUSTEP
  (void)window;
#else
  [window toggleFullScreen:nil];
#endif
}

// Ends the sheet over the window, if one is up, as its Cancel button would. GNUstep ends sheets
// through the application.
inline void cancel_attached_sheet(NSWindow* window) {
  NSWindow* sheet = [window attachedSheet];
  if (!sheet) return;
#ifdef GNUSTEP
  [NSApp endSheet:sheet returnCode:NSModalResponseCancel];
#else
  [window endSheet:sheet returnCode:NSModalResponseCancel];
#endif
}

// Whether the window shows the dark appearance. GNUstep draws one theme only.
inline bool shows_dark_appearance(NSWindow* window) {
#ifdef GNUSTEP
  (void)window;
  return false;
#else
  NSAppearanceName best = [[window effectiveAppearance]
      bestMatchFromAppearancesWithNames:@[ NSAppearanceNameAqua, NSAppearanceNameDarkAqua ]];
  return [best isEqualToString:NSAppearanceNameDarkAqua];
#endif
}

// Whether a number stands for a boolean. Apple's booleans are the two CFBoolean objects;
// GNUstep's are of a class of their own.
inline bool is_boolean(NSNumber* number) {
#ifdef GNUSTEP
  return [number isKindOfClass:[[NSNumber numberWithBool:YES] class]];
#else
  return CFGetTypeID(number) == CFBooleanGetTypeID();
#endif
}

}  // namespace capsule::platform::appkit
