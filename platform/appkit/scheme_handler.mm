// Built on macOS only; on Linux the compile check (tests/mac_compile) reads it against
// declarations of Apple's WebKit API.
#include "platform/appkit/scheme_handler.hpp"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/appkit/strings.hpp"
#include "platform/guard.hpp"
#include "platform/main_thread.hpp"
#include "platform/scheme.hpp"

namespace {

using capsule::platform::appkit::ns_string;
using capsule::platform::appkit::utf8;
using capsule::HttpRequest;
using capsule::HttpResponse;
using capsule::platform::BodyFailure;
using capsule::platform::BodyOutcome;
using capsule::platform::SchemeHandler;

// A task WebKit gave us, until it is finished or stopped. Main thread only.
struct TaskState {
  id<WKURLSchemeTask> task;  // retained while live
  bool live = true;

  explicit TaskState(id<WKURLSchemeTask> t) : task([t retain]) {}
  ~TaskState() { [task release]; }
  void end() {
    if (!live) return;
    live = false;
    [task release];
    task = nil;
  }
};

// The body as WebKit hands it over: in one piece for a fetch with a body, else as a stream,
// read no further than one byte past `limit`, with `room_after` bytes of capacity after it.
// Blocks: called off the main thread.
BodyOutcome read_body(NSURLRequest* request, std::size_t limit, std::size_t room_after) {
  BodyOutcome outcome;
  if (NSData* data = [request HTTPBody]) {
    if ([data length] > limit) return {{}, BodyFailure::too_large};
    outcome.body.reserve([data length] + room_after);
    outcome.body.assign(static_cast<const char*>([data bytes]), [data length]);
    return outcome;
  }
  NSInputStream* stream = [request HTTPBodyStream];
  if (!stream) return outcome;
  [stream open];
  uint8_t chunk[16384];
  while (true) {
    const NSInteger read = [stream read:chunk maxLength:sizeof chunk];
    if (read == 0) break;
    if (read < 0) {
      outcome = {{}, BodyFailure::unreadable};
      break;
    }
    if (outcome.body.size() + static_cast<std::size_t>(read) > limit) {
      outcome = {{}, BodyFailure::too_large};
      break;
    }
    outcome.body.append(reinterpret_cast<const char*>(chunk), static_cast<std::size_t>(read));
  }
  [stream close];
  if (!outcome.failure) outcome.body.reserve(outcome.body.size() + room_after);
  return outcome;
}

HttpRequest request_of(id<WKURLSchemeTask> task) {
  NSURLRequest* request = [task request];
  HttpRequest out;
  out.method = utf8([request HTTPMethod]);
  if (out.method.empty()) out.method = "GET";
  out.url = utf8([[request URL] absoluteString]);
  NSDictionary* headers = [request allHTTPHeaderFields];
  for (NSString* name in headers) out.headers.add(utf8(name), utf8([headers objectForKey:name]));
  return out;
}

void fail(TaskState& state) {
  if (!state.live) return;
  [state.task didFailWithError:[NSError errorWithDomain:NSURLErrorDomain
                                                   code:NSURLErrorNetworkConnectionLost
                                               userInfo:nil]];
  state.end();
}

void finish(TaskState& state, HttpResponse response) {
  if (!state.live) return;
  // Headers of one name travel as one field, their values joined as HTTP allows.
  NSMutableDictionary* fields = [NSMutableDictionary dictionary];
  for (const auto& [name, value] : response.headers.entries()) {
    NSString* key = ns_string(name);
    NSString* existing = [fields objectForKey:key];
    NSString* joined = existing ? [NSString stringWithFormat:@"%@, %@", existing, ns_string(value)]
                                : ns_string(value);
    [fields setObject:joined forKey:key];
  }
  id<WKURLSchemeTask> task = state.task;
  NSHTTPURLResponse* answer = [[[NSHTTPURLResponse alloc] initWithURL:[[task request] URL]
                                                           statusCode:response.status
                                                          HTTPVersion:@"HTTP/1.1"
                                                         headerFields:fields] autorelease];
  // The initialiser may give nil, which the task would refuse with an exception.
  if (!answer) return fail(state);
  [task didReceiveResponse:answer];
  [task didReceiveData:[NSData dataWithBytes:response.body.data() length:response.body.size()]];
  [task didFinish];
  state.end();
}

// What the host's responder finishes: the answer is carried to the main thread, where the task
// lives.
class TaskRequest final : public capsule::platform::SchemeRequest {
 public:
  explicit TaskRequest(std::shared_ptr<TaskState> state) : state_(std::move(state)) {}
  ~TaskRequest() override {
    // The last reference to the task goes on the main thread as well.
    capsule::platform::post_to_main_thread([state = std::move(state_)] {});
  }

  void finish(HttpResponse response) override {
    capsule::platform::post_to_main_thread(
        [state = state_, response = std::move(response)]() mutable {
          ::finish(*state, std::move(response));
        });
  }

  void fail() override {
    capsule::platform::post_to_main_thread([state = state_] { ::fail(*state); });
  }

 private:
  std::shared_ptr<TaskState> state_;
};

// What waits for a body: it travels to the reading thread and back by a plain pointer, so that
// the task's last reference always goes on the main thread.
struct WaitingBody {
  std::shared_ptr<TaskState> state;
  std::function<void(BodyOutcome)> done;
};

// A task's body, read when the handler asks for it; `done` runs on the main thread, unless
// WebKit stopped the task meanwhile.
class TaskBody final : public capsule::platform::RequestBody {
 public:
  explicit TaskBody(std::shared_ptr<TaskState> state) : state_(std::move(state)) {}
  ~TaskBody() override {
    // As the responder's: the task's last reference goes on the main thread.
    capsule::platform::post_to_main_thread([state = std::move(state_)] {});
  }

  void read(std::size_t limit, std::size_t room_after,
            std::function<void(BodyOutcome)> done) override {
    if (!state_->live) return;
    NSURLRequest* request = [[state_->task request] retain];
    WaitingBody* carried = new WaitingBody{state_, std::move(done)};
    dispatch_async(dispatch_get_global_queue(QOS_CLASS_USER_INITIATED, 0), ^{
      @autoreleasepool {
        BodyOutcome outcome = read_body(request, limit, room_after);
        [request release];
        // A task runs once; std::function would not take the pointer's owner.
        capsule::platform::post_to_main_thread([carried, outcome = std::move(outcome)]() mutable {
          const std::unique_ptr<WaitingBody> waiting(carried);
          if (waiting->state->live) waiting->done(std::move(outcome));
        });
      }
    });
  }

 private:
  std::shared_ptr<TaskState> state_;
};

}  // namespace

@implementation CapsuleSchemeHandler {
  SchemeHandler _handler;
  // The tasks by identity, so that a stop reaches the right one. The responder holds each
  // task's state until it is answered; an expired entry is a finished task.
  std::unordered_map<void*, std::weak_ptr<TaskState>> _states;
}

- (instancetype)initWithScheme:(capsule::platform::CustomScheme)scheme {
  if ((self = [super init])) _handler = std::move(scheme.handler);
  return self;
}

- (void)webView:(WKWebView*)webView startURLSchemeTask:(id<WKURLSchemeTask>)task {
  std::erase_if(_states, [](const auto& entry) { return entry.second.expired(); });
  auto state = std::make_shared<TaskState>(task);
  _states[static_cast<void*>(task)] = state;
  capsule::platform::guarded([&] {
    _handler(request_of(task), std::make_unique<TaskBody>(state),
             capsule::platform::SchemeResponder(std::make_unique<TaskRequest>(state)));
  });
}

- (void)webView:(WKWebView*)webView stopURLSchemeTask:(id<WKURLSchemeTask>)task {
  const auto found = _states.find(static_cast<void*>(task));
  if (found == _states.end()) return;
  if (const auto state = found->second.lock()) state->end();
  _states.erase(found);
}

@end
