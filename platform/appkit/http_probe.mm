// Built on macOS only; on Linux the compile check (tests/mac_compile) reads it against GNUstep's
// Foundation, whose NSURLSession has what this uses.
#include "platform/http_probe.hpp"

#import <Foundation/Foundation.h>

#include <utility>

#include "platform/appkit/main_thread.hpp"
#include "platform/appkit/strings.hpp"
#include "platform/guard.hpp"
#include "platform/main_thread.hpp"
#include "platform/web_view.hpp"

namespace capsule::platform {

namespace {

// One probe's wait for its answer; the callback is let go when the probe is dropped.
struct Attempt {
  std::function<void(std::optional<ProbeAnswer>)> answered;

  void answer(std::optional<ProbeAnswer> answer) {
    if (auto callback = std::exchange(answered, nullptr)) {
      guarded([&] { callback(std::move(answer)); });
    }
  }
};

}  // namespace

struct HttpProbe::Native {
  void finished(NSURLSessionTask* done, NSError* error);
  void drop();

  NSURLSession* session = nil;   // retained
  NSURLSessionTask* task = nil;  // retained while it runs
  std::shared_ptr<Attempt> attempt;
};

}  // namespace capsule::platform

// The session's tasks end here, on the main queue.
@interface CapsuleProbeDelegate : NSObject <NSURLSessionTaskDelegate> {
 @public
  capsule::platform::HttpProbe::Native* owner_;
}
@end

@implementation CapsuleProbeDelegate
- (void)URLSession:(NSURLSession*)session
                    task:(NSURLSessionTask*)task
    didCompleteWithError:(NSError*)error {
  capsule::platform::HttpProbe::Native* owner = owner_;
  if (owner) capsule::platform::guarded([&] { owner->finished(task, error); });
}
@end

namespace capsule::platform {

void HttpProbe::Native::finished(NSURLSessionTask* done, NSError* error) {
  // A task cancelled for a later one ends too, and tells nothing.
  if (done != task) return;
  std::optional<ProbeAnswer> answer;
  id response = [done response];
  if (!error && [response isKindOfClass:[NSHTTPURLResponse class]]) {
    NSHTTPURLResponse* http = response;
    NSString* retry_after = [http valueForHTTPHeaderField:@"Retry-After"];
    answer = ProbeAnswer{
        static_cast<int>([http statusCode]),
        retry_after ? std::optional<std::string>(appkit::utf8(retry_after)) : std::nullopt};
  }
  [task release];
  task = nil;
  std::exchange(attempt, nullptr)->answer(std::move(answer));
}

void HttpProbe::Native::drop() {
  if (attempt) attempt->answered = nullptr;
  attempt.reset();
  if (task) {
    [task cancel];
    [task release];
    task = nil;
  }
}

HttpProbe::HttpProbe() : native_(std::make_unique<Native>()) {
  appkit::require_main_thread();
  NSURLSessionConfiguration* configuration =
      [NSURLSessionConfiguration defaultSessionConfiguration];
  // Apart from every web view: no cookie goes or comes, nothing is cached.
  [configuration setHTTPShouldSetCookies:NO];
  [configuration setHTTPCookieAcceptPolicy:NSHTTPCookieAcceptPolicyNever];
  [configuration setRequestCachePolicy:NSURLRequestReloadIgnoringLocalCacheData];
  CapsuleProbeDelegate* delegate = [[CapsuleProbeDelegate alloc] init];
  delegate->owner_ = native_.get();
  // The session holds its delegate until it is invalidated.
  native_->session = [[NSURLSession sessionWithConfiguration:configuration
                                                    delegate:delegate
                                               delegateQueue:[NSOperationQueue mainQueue]] retain];
  [delegate release];
}

HttpProbe::~HttpProbe() {
  appkit::require_main_thread();
  native_->drop();
  static_cast<CapsuleProbeDelegate*>([native_->session delegate])->owner_ = nullptr;
  [native_->session invalidateAndCancel];
  [native_->session release];
}

void HttpProbe::start(const std::string& url,
                      std::function<void(std::optional<ProbeAnswer>)> answered) {
  appkit::require_main_thread();
  native_->drop();
  auto attempt = std::make_shared<Attempt>();
  attempt->answered = std::move(answered);
  native_->attempt = attempt;
  NSURL* address = [NSURL URLWithString:appkit::ns_string(url)];
  NSString* scheme = [[address scheme] lowercaseString];
  if (!address || !([scheme isEqualToString:@"http"] || [scheme isEqualToString:@"https"])) {
    post_to_main_thread([attempt] { attempt->answer(std::nullopt); });
    return;
  }
  NSMutableURLRequest* request =
      [NSMutableURLRequest requestWithURL:address
                              cachePolicy:NSURLRequestReloadIgnoringLocalCacheData
                          timeoutInterval:static_cast<NSTimeInterval>(kLoadPatience.count())];
  [request setHTTPMethod:@"HEAD"];
  native_->task = [[native_->session dataTaskWithRequest:request] retain];
  [native_->task resume];
}

void HttpProbe::cancel() {
  appkit::require_main_thread();
  native_->drop();
}

}  // namespace capsule::platform
