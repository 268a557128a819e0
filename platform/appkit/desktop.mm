// Built on macOS only, as it needs macOS 12's NSWorkspace, which GNUstep lacks; on Linux the
// compile check (tests/mac_compile) reads it against declarations of Apple's AppKit API.
//
// Launch Services starts every program: none is a child of this process, and each runs in a
// session of its own with the standard streams and signal state Launch Services gives it.
#include "platform/desktop.hpp"

#import <AppKit/AppKit.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/appkit/strings.hpp"

namespace capsule::platform {

namespace {

using appkit::ns_string;
using appkit::utf8;

// Long enough for Launch Services to start a program that is not yet running; short enough
// not to hold a worker thread for long.
constexpr int64_t kLaunchTimeoutSeconds = 10;

Result<NSURL*> url_of(const std::string& uri) {
  NSURL* url = [NSURL URLWithString:ns_string(uri)];
  if (!url || ![url scheme]) return make_error("not a URI: " + uri);
  return url;
}

// Of the applications that open `url`, the one `application` names: by its bundle identifier
// ("com.apple.TextEdit"), failing that by its file name without ".app" ("TextEdit"), failing
// that by the name it shows. A name that fits several by the same rule is refused.
Result<NSURL*> application_named(NSWorkspace* workspace, const std::string& application, NSURL* url,
                                 const std::string& uri) {
  NSString* name = ns_string(application);
  NSArray* able = [workspace URLsForApplicationsToOpenURL:url];
  NSFileManager* files = [NSFileManager defaultManager];
  const std::function<NSString*(NSURL*)> rules[] = {
      [](NSURL* app) { return [[NSBundle bundleWithURL:app] bundleIdentifier]; },
      [](NSURL* app) { return [[app lastPathComponent] stringByDeletingPathExtension]; },
      [files](NSURL* app) {
        return [[files displayNameAtPath:[app path]] stringByDeletingPathExtension];
      },
  };
  for (const auto& rule : rules) {
    NSMutableArray* fits = [NSMutableArray array];
    for (NSURL* app in able) {
      if ([rule(app) isEqualToString:name]) [fits addObject:app];
    }
    if ([fits count] > 1) return make_error("several applications are named " + application);
    if ([fits count] == 1) return [fits objectAtIndex:0];
  }
  if ([workspace URLForApplicationWithBundleIdentifier:name])
    return make_error(application + " does not open " + uri);
  return make_error("no application that opens " + uri + " is named " + application);
}

// Starts `urls` with `application` and waits until Launch Services says whether it started.
Result<void> open_and_wait(NSWorkspace* workspace, NSArray* urls, NSURL* application) {
  // Written on Launch Services' queue, before the signal or, past the limit, never read.
  __block std::optional<std::string> failure;
  dispatch_semaphore_t started = dispatch_semaphore_create(0);
  NSWorkspaceOpenConfiguration* configuration = [NSWorkspaceOpenConfiguration configuration];
  [configuration setActivates:YES];
  [workspace openURLs:urls
      withApplicationAtURL:application
             configuration:configuration
         completionHandler:^(NSRunningApplication* running, NSError* error) {
           if (error) failure = utf8([error localizedDescription]);
           dispatch_semaphore_signal(started);
         }];
  const auto limit = dispatch_time(DISPATCH_TIME_NOW, kLaunchTimeoutSeconds * NSEC_PER_SEC);
  const bool in_time = dispatch_semaphore_wait(started, limit) == 0;
  dispatch_release(started);
  if (!in_time) return make_error("the application did not start in time");
  if (failure) return make_error("cannot start the application: " + *failure);
  return {};
}

class WorkspaceDesktop final : public Desktop {
 public:
  Result<void> open(const std::string& uri) override {
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    Result<void> opened = open_default(uri);
    [pool drain];
    return opened;
  }

  Result<void> open_with(const std::string& application, const std::string& uri) override {
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    Result<void> opened = open_named(application, uri);
    [pool drain];
    return opened;
  }

  Result<void> show_items(const std::vector<std::string>& uris) override {
    if (uris.empty()) return make_error("there is no item to show");
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    Result<void> shown;
    NSMutableArray* urls = [NSMutableArray array];
    for (const std::string& uri : uris) {
      auto url = url_of(uri);
      if (!url || ![*url isFileURL]) {
        shown = make_error("not a file URI: " + uri);
        break;
      }
      [urls addObject:*url];
    }
    if (shown) [[NSWorkspace sharedWorkspace] activateFileViewerSelectingURLs:urls];
    [pool drain];
    return shown;
  }

 private:
  static Result<void> open_default(const std::string& uri) {
    auto url = url_of(uri);
    if (!url) return make_error(url.error().message);
    NSWorkspace* workspace = [NSWorkspace sharedWorkspace];
    NSURL* application = [workspace URLForApplicationToOpenURL:*url];
    if (!application) return make_error("no application opens " + uri);
    return open_and_wait(workspace, @[ *url ], application);
  }

  static Result<void> open_named(const std::string& name, const std::string& uri) {
    auto url = url_of(uri);
    if (!url) return make_error(url.error().message);
    NSWorkspace* workspace = [NSWorkspace sharedWorkspace];
    // Only an application that declares it opens such a URI may be handed it.
    auto application = application_named(workspace, name, *url, uri);
    if (!application) return make_error(application.error().message);
    return open_and_wait(workspace, @[ *url ], *application);
  }
};

}  // namespace

std::shared_ptr<Desktop> system_desktop() { return std::make_shared<WorkspaceDesktop>(); }

}  // namespace capsule::platform
