#include "platform/application.hpp"

#include "platform/appkit/about_panel.hpp"
#include "platform/appkit/application_native.hpp"
#include "platform/appkit/data_folder.hpp"
#include "platform/appkit/loop.hpp"
#include "platform/appkit/main_thread.hpp"
#include "platform/appkit/menu_bar.hpp"
#include "platform/appkit/quit_signals.hpp"
#include "platform/appkit/strings.hpp"
#include "platform/guard.hpp"
#include "platform/main_thread.hpp"

// Quit, from the menu or the system, sends terminate:, whose default ends the process with
// exit() from inside the loop. The delegate cancels that and ends the loop instead, so that
// run() returns and start-up's exit duties run.
@interface CapsuleApplicationDelegate : NSObject <NSApplicationDelegate>
@end

@implementation CapsuleApplicationDelegate
- (NSApplicationTerminateReply)applicationShouldTerminate:(NSApplication*)sender {
  capsule::platform::appkit::stop_loop();
  return NSTerminateCancel;
}
@end

namespace capsule::platform {

namespace appkit {

void stop_loop() {
  [NSApp stop:nil];
  NSEvent* wake = [NSEvent otherEventWithType:CAPSULE_EVENT_APPLICATION_DEFINED
                                     location:NSMakePoint(0, 0)
                                modifierFlags:0
                                    timestamp:0
                                 windowNumber:0
                                      context:nil
                                      subtype:0
                                        data1:0
                                        data2:0];
  [NSApp postEvent:wake atStart:NO];
}

}  // namespace appkit

Application::Native::Native()
    : delegate([[CapsuleApplicationDelegate alloc] init]),
      menu_targets([[NSMutableArray alloc] init]) {}

Application::Native::~Native() {
  [NSApp setDelegate:nil];
  [delegate release];
  [menu_targets release];
}

Result<std::unique_ptr<Application>> Application::create(const ApplicationIdentity& identity) {
  appkit::claim_main_thread();
  appkit::quit_on_signals();
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  // The bundle's Info.plist names the application; the identity only fills in where it has none
  // (a program run outside a bundle).
  if (![[[NSBundle mainBundle] infoDictionary] objectForKey:@"CFBundleName"])
    [[NSProcessInfo processInfo] setProcessName:appkit::ns_string(identity.name)];
  // Before anything else of AppKit: the shared application connects to the window server.
  NSApplication* application = [NSApplication sharedApplication];
  Result<std::unique_ptr<Application>> created = make_error("cannot connect to the window server");
  if (application) {
    appkit::become_regular_application(application);
    auto native = std::make_unique<Native>();
    native->identifier = identity.identifier;
    [application setDelegate:native->delegate];
    created = std::unique_ptr<Application>(new Application(std::move(native)));
  }
  [pool drain];
  return created;
}

Application::Application(std::unique_ptr<Native> native) : native_(std::move(native)) {}

Application::~Application() { appkit::require_main_thread(); }

// LaunchServices keeps one copy of a bundle and brings it to the front itself; the lock
// covers what it does not see: a copy started from a terminal, or a second bundle of the same
// identifier.
Result<std::optional<OtherCopy>> Application::become_sole_copy() {
  appkit::require_main_thread();
  const std::filesystem::path folder = appkit::application_data_folder(native_->identifier);
  auto lock = FileLock::try_take(folder / "instance.lock");
  if (!lock) return lock.error();
  if (!lock->has_value()) {
    return std::optional<OtherCopy>(OtherCopy{folder.string()});
  }
  // The folder is the user's alone, whatever mode an earlier run or the umask left it in.
  std::error_code failure;
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace, failure);
  if (failure)
    return make_error("cannot make " + folder.string() + " private: " + failure.message());
  native_->data_lock = std::move(*lock);
  return std::optional<OtherCopy>();
}

void Application::run(std::function<void()> on_ready) {
  appkit::require_main_thread();
  post_to_main_thread(std::move(on_ready));
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  [NSApp run];
  [pool drain];
  if (auto failure = take_held_failure()) std::rethrow_exception(failure);
}

void Application::quit() {
  appkit::require_main_thread();
  appkit::stop_loop();
}

std::string Application::name() const {
  appkit::require_main_thread();
  NSString* name = [[[NSBundle mainBundle] infoDictionary] objectForKey:@"CFBundleName"];
  if (!name) name = [[NSProcessInfo processInfo] processName];
  return appkit::utf8(name);
}

void Application::set_menu(Menu menu) {
  appkit::require_main_thread();
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  [native_->menu_targets removeAllObjects];
  appkit::install_main_menu(menu, native_->menu_targets);
  [pool drain];
}

// macOS windows carry no icon of their own: the application's, in the Dock and the About panel,
// is the one the windows are known by.
void Application::set_default_window_icon(std::span<const std::uint8_t> rgba, std::uint32_t width,
                                          std::uint32_t height) {
  appkit::require_main_thread();
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  const AboutIcon icon{std::vector<std::uint8_t>(rgba.begin(), rgba.end()), width, height};
  if (NSImage* image = appkit::image_of(icon)) [NSApp setApplicationIconImage:image];
  [pool drain];
}

}  // namespace capsule::platform
