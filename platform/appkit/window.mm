#include <cmath>
#include <utility>

#include "platform/appkit/application_native.hpp"
#include "platform/appkit/main_thread.hpp"
#include "platform/appkit/screen_geometry.hpp"
#include "platform/appkit/strings.hpp"
#include "platform/appkit/window_native.hpp"
#include "platform/guard.hpp"

// The window's own close path: -performClose: beeps instead of closing a window without a close
// button, and the menu's Close Window must ask like the close button does on every window.
@interface CapsuleWindow : NSWindow
@end

@implementation CapsuleWindow
- (void)performClose:(id)sender {
  id<NSWindowDelegate> delegate = [self delegate];
  if (delegate && ![delegate windowShouldClose:self]) return;
  [self close];
}
// A borderless window must still take the keyboard for its web view.
- (BOOL)canBecomeKeyWindow {
  return YES;
}
- (BOOL)canBecomeMainWindow {
  return YES;
}
@end

// Reports the window's notifications to its Native until the Native goes. The instance
// variable is untyped: gcc cannot encode the Native's C++ members for the runtime.
@interface CapsuleWindowDelegate : NSObject <NSWindowDelegate> {
 @public
  void* owner_;
}
@end

@implementation CapsuleWindowDelegate
- (BOOL)windowShouldClose:(id)sender {
  auto* owner = static_cast<capsule::platform::Window::Native*>(owner_);
  if (!owner) return YES;
  return capsule::platform::guarded([owner] { return owner->should_close(); }) ? YES : NO;
}
- (void)windowWillClose:(NSNotification*)notification {
  auto* owner = static_cast<capsule::platform::Window::Native*>(owner_);
  if (owner) capsule::platform::guarded([owner] { owner->will_close(); });
}
- (void)windowDidResize:(NSNotification*)notification {
  auto* owner = static_cast<capsule::platform::Window::Native*>(owner_);
  if (owner) capsule::platform::guarded([owner] { owner->report_resize(); });
}
- (void)windowDidMove:(NSNotification*)notification {
  auto* owner = static_cast<capsule::platform::Window::Native*>(owner_);
  if (owner) capsule::platform::guarded([owner] { owner->report_move(); });
}
- (void)windowDidBecomeKey:(NSNotification*)notification {
  auto* owner = static_cast<capsule::platform::Window::Native*>(owner_);
  if (owner) capsule::platform::guarded([owner] { owner->report_focus(true); });
}
- (void)windowDidResignKey:(NSNotification*)notification {
  auto* owner = static_cast<capsule::platform::Window::Native*>(owner_);
  if (owner) capsule::platform::guarded([owner] { owner->report_focus(false); });
}
- (void)windowDidChangeBackingProperties:(NSNotification*)notification {
  auto* owner = static_cast<capsule::platform::Window::Native*>(owner_);
  if (owner) capsule::platform::guarded([owner] { owner->report_scale(); });
}
- (void)windowDidChangeScreen:(NSNotification*)notification {
  auto* owner = static_cast<capsule::platform::Window::Native*>(owner_);
  if (owner) capsule::platform::guarded([owner] { owner->report_scale(); });
}
// The system's appearance setting reaches every window; only a change of its own is reported.
- (void)windowDidUpdate:(NSNotification*)notification {
  auto* owner = static_cast<capsule::platform::Window::Native*>(owner_);
  if (owner) capsule::platform::guarded([owner] { owner->report_theme(); });
}
@end

namespace capsule::platform {

namespace {

using appkit::ns_string;

NSUInteger style_of(const WindowOptions& options) {
  if (!options.decorations) return NSWindowStyleMaskBorderless;
  NSUInteger style =
      NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | NSWindowStyleMaskMiniaturizable;
  if (options.resizable) style |= NSWindowStyleMaskResizable;
  return style;
}

double primary_screen_height() {
  NSArray* screens = [NSScreen screens];
  return [screens count] > 0 ? [[screens objectAtIndex:0] frame].size.height : 0;
}

// What the title bar and borders of a window of this style take around its content.
WindowFrame frame_of(NSUInteger style) {
  const NSRect content = NSMakeRect(0, 0, 100, 100);
  const NSRect frame = [NSWindow frameRectForContentRect:content styleMask:style];
  return WindowFrame{
      {frame.size.width - content.size.width, frame.size.height - content.size.height},
      {NSMinX(content) - NSMinX(frame), NSMaxY(frame) - NSMaxY(content)}};
}

std::uint32_t device_pixels(double points, double scale) {
  return static_cast<std::uint32_t>(std::lround(points * scale));
}

}  // namespace

Result<std::unique_ptr<Window>> Window::create(Application& application, WindowOptions options) {
  appkit::require_main_thread();
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  auto native = std::make_unique<Native>(*application.native_, std::move(options));
  [pool drain];
  return std::unique_ptr<Window>(new Window(std::move(native)));
}

Window::Window(std::unique_ptr<Native> native) : native_(std::move(native)) {}

Window::~Window() { appkit::require_main_thread(); }

void Window::set_title(const std::string& title) {
  appkit::require_main_thread();
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  [native_->window setTitle:ns_string(title)];
  [pool drain];
}

void Window::show_and_focus() {
  appkit::require_main_thread();
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  native_->show_and_focus();
  [pool drain];
}

void Window::close() {
  appkit::require_main_thread();
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  if (!native_->closed) [native_->window close];
  [pool drain];
}

Window::Native::Native(Application::Native& owner, WindowOptions window_options)
    : application(owner), options(std::move(window_options)) {
  if (options.place) {
    const WindowPlacement placement = options.place(frame_of(style_of(options)));
    options.content_size = placement.content_size;
    options.min_content_size = placement.min_content_size;
    options.content_position = placement.content_position;
  }
  const LogicalSize size = options.content_size;
  NSRect content = NSMakeRect(0, 0, size.width, size.height);
  if (options.content_position) {
    content.origin.x = options.content_position->x;
    content.origin.y =
        appkit::flipped_y(options.content_position->y, size.height, primary_screen_height());
  }
  window = [[CapsuleWindow alloc] initWithContentRect:content
                                            styleMask:style_of(options)
                                              backing:NSBackingStoreBuffered
                                                defer:NO];
  // The Native owns the window; closing it must not free it under us.
  [window setReleasedWhenClosed:NO];
  [window setTitle:ns_string(options.title)];
  if (options.min_content_size) {
    [window setContentMinSize:NSMakeSize(options.min_content_size->width,
                                         options.min_content_size->height)];
  }
  if (options.max_content_size) {
    [window setContentMaxSize:NSMakeSize(options.max_content_size->width,
                                         options.max_content_size->height)];
  }
  if (options.always_on_top) [window setLevel:NSFloatingWindowLevel];
  appkit::disallow_tabbing(window);
  if (!options.content_position) [window center];

  delegate = [[CapsuleWindowDelegate alloc] init];
  delegate->owner_ = this;
  [window setDelegate:delegate];
  last_size = content_size();
  last_scale = [window backingScaleFactor];
  last_dark = appkit::shows_dark_appearance(window);
  application.windows.push_back(this);
}

Window::Native::~Native() {
  std::erase(application.windows, this);
  delegate->owner_ = nullptr;
  [window setDelegate:nil];
  if (!closed) [window close];
  [delegate release];
  [window release];
}

void Window::Native::adopt_content(NSView* view) {
  [window setContentView:view];
  [window makeFirstResponder:view];
}

void Window::Native::show_and_focus() {
  const bool first = !shown;
  shown = true;
  [NSApp activateIgnoringOtherApps:YES];
  [window makeKeyAndOrderFront:nil];
  if (!first) return;
  if (options.maximized) [window zoom:nil];
  if (options.fullscreen) appkit::toggle_full_screen(window);
}

bool Window::Native::should_close() {
  // A page's dialog over the window is no reason to stay: it ends as cancelled, and the close
  // goes on.
  appkit::cancel_attached_sheet(window);
  return !(options.events.close_requested && options.events.close_requested());
}

void Window::Native::will_close() {
  // The page waits for the answer of a dialog still up, which must come before the view goes.
  appkit::cancel_attached_sheet(window);
  closed = true;
  if (options.events.destroyed) options.events.destroyed();
}

PhysicalSize Window::Native::content_size() const {
  const NSRect content = [window contentRectForFrameRect:[window frame]];
  const double scale = [window backingScaleFactor];
  return PhysicalSize{device_pixels(content.size.width, scale),
                      device_pixels(content.size.height, scale)};
}

void Window::Native::report_resize() {
  const PhysicalSize size = content_size();
  if (last_size == size) return;
  last_size = size;
  if (options.events.resized) options.events.resized(size);
}

void Window::Native::report_move() {
  if (!options.events.moved) return;
  const NSRect frame = [window frame];
  const double scale = [window backingScaleFactor];
  const double top = appkit::flipped_y(frame.origin.y, frame.size.height, primary_screen_height());
  options.events.moved(frame.origin.x * scale, top * scale);
}

void Window::Native::report_focus(bool focused) {
  if (options.events.focus_changed) options.events.focus_changed(focused);
}

void Window::Native::report_scale() {
  const double scale = [window backingScaleFactor];
  if (last_scale == scale) return;
  last_scale = scale;
  last_size = content_size();
  if (options.events.scale_changed) options.events.scale_changed(scale, *last_size);
}

void Window::Native::report_theme() {
  const bool dark = appkit::shows_dark_appearance(window);
  if (last_dark == dark) return;
  last_dark = dark;
  if (options.events.theme_changed) options.events.theme_changed(dark ? Theme::dark : Theme::light);
}

}  // namespace capsule::platform
