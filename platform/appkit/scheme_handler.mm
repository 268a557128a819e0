// Built on macOS only. Written against Apple's WebKit documentation (WKURLSchemeHandler,
// WKURLSchemeTask, NSHTTPURLResponse); not yet built: no WebKit headers exist on the Linux
// machines where this backend is developed, and only the files without WebKit are checked
// there, under GNUstep.
#include "platform/appkit/scheme_handler.hpp"

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/appkit/guard.hpp"
#include "platform/main_thread.hpp"

namespace {

using capsule::HttpRequest;
using capsule::HttpResponse;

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

NSString* ns_string(const std::string& text) {
  NSString* s = [[[NSString alloc] initWithBytes:text.data()
                                          length:text.size()
                                        encoding:NSUTF8StringEncoding] autorelease];
  return s ? s : @"";
}

std::string utf8(NSString* s) { return s ? std::string([s UTF8String]) : std::string(); }

// The body as WebKit hands it over: in one piece for a fetch with a body, else as a stream.
std::string body_of(NSURLRequest* request) {
  if (NSData* data = [request HTTPBody]) {
    return std::string(static_cast<const char*>([data bytes]), [data length]);
  }
  std::string body;
  NSInputStream* stream = [request HTTPBodyStream];
  if (!stream) return body;
  [stream open];
  uint8_t chunk[16384];
  while (true) {
    const NSInteger read = [stream read:chunk maxLength:sizeof chunk];
    if (read <= 0) break;
    body.append(reinterpret_cast<const char*>(chunk), static_cast<std::size_t>(read));
  }
  [stream close];
  return body;
}

HttpRequest request_of(id<WKURLSchemeTask> task) {
  NSURLRequest* request = [task request];
  HttpRequest out;
  out.method = utf8([request HTTPMethod]);
  if (out.method.empty()) out.method = "GET";
  out.url = utf8([[request URL] absoluteString]);
  NSDictionary* headers = [request allHTTPHeaderFields];
  for (NSString* name in headers) out.headers.add(utf8(name), utf8([headers objectForKey:name]));
  out.body = body_of(request);
  return out;
}

void finish(TaskState& state, HttpResponse response) {
  if (!state.live) return;
  // Headers of one name travel as one field, their values joined as HTTP allows.
  NSMutableDictionary* fields = [NSMutableDictionary dictionary];
  for (const auto& [name, value] : response.headers.entries()) {
    NSString* key = ns_string(name);
    NSString* existing = [fields objectForKey:key];
    NSString* joined =
        existing ? [NSString stringWithFormat:@"%@, %@", existing, ns_string(value)] : ns_string(value);
    [fields setObject:joined forKey:key];
  }
  id<WKURLSchemeTask> task = state.task;
  NSHTTPURLResponse* answer = [[[NSHTTPURLResponse alloc] initWithURL:[[task request] URL]
                                                           statusCode:response.status
                                                          HTTPVersion:@"HTTP/1.1"
                                                         headerFields:fields] autorelease];
  [task didReceiveResponse:answer];
  [task didReceiveData:[NSData dataWithBytes:response.body.data() length:response.body.size()]];
  [task didFinish];
  state.end();
}

void fail(TaskState& state) {
  if (!state.live) return;
  [state.task didFailWithError:[NSError errorWithDomain:NSURLErrorDomain
                                                   code:NSURLErrorNetworkConnectionLost
                                               userInfo:nil]];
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

}  // namespace

@implementation CapsuleSchemeHandler {
  capsule::platform::SchemeHandler _handler;
  // The tasks by identity, so that a stop reaches the right one. The responder holds each
  // task's state until it is answered; an expired entry is a finished task.
  std::unordered_map<void*, std::weak_ptr<TaskState>> _states;
}

- (instancetype)initWithHandler:(capsule::platform::SchemeHandler)handler {
  if ((self = [super init])) _handler = std::move(handler);
  return self;
}

- (void)webView:(WKWebView*)webView startURLSchemeTask:(id<WKURLSchemeTask>)task {
  std::erase_if(_states, [](const auto& entry) { return entry.second.expired(); });
  auto state = std::make_shared<TaskState>(task);
  _states[static_cast<void*>(task)] = state;
  capsule::platform::SchemeHandler& handler = _handler;
  capsule::platform::appkit::guarded([&] {
    handler(request_of(task),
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
