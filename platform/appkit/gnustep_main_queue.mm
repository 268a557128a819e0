#include "platform/appkit/gnustep_main_queue.hpp"

#import <AppKit/AppKit.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <mutex>
#include <utility>

#include "base/fatal.hpp"

namespace {

struct Task {
  void (*run)(void*);
  void* context;
};

std::mutex queue_mutex;
std::deque<Task> queue;
int wake_fds[2] = {-1, -1};  // read end, write end

void open_pipe() {
  static std::once_flag opened;
  std::call_once(opened, [] {
    if (pipe2(wake_fds, O_CLOEXEC | O_NONBLOCK) != 0)
      capsule::fatal("cannot create the main thread's wake-up pipe");
  });
}

}  // namespace

// Runs what was queued when the loop woke; tasks they post wait for the next turn, so that a
// task reposting itself cannot starve the loop's other sources.
@interface CapsuleMainQueueWatcher : NSObject <RunLoopEvents>
@end

@implementation CapsuleMainQueueWatcher
- (void)receivedEvent:(void*)data
                 type:(RunLoopEventType)type
                extra:(void*)extra
              forMode:(NSString*)mode {
  char drained[256];
  while (read(wake_fds[0], drained, sizeof drained) > 0) {
  }
  std::deque<Task> due;
  {
    std::lock_guard lock(queue_mutex);
    due.swap(queue);
  }
  for (const Task& task : due) task.run(task.context);
}
@end

namespace capsule::platform::appkit {

void watch_main_queue() {
  open_pipe();
  // Run loops do not retain their watchers: this one lives as long as the process.
  static CapsuleMainQueueWatcher* const watcher = [[CapsuleMainQueueWatcher alloc] init];
  NSRunLoop* loop = [NSRunLoop currentRunLoop];
  void* descriptor = reinterpret_cast<void*>(static_cast<std::intptr_t>(wake_fds[0]));
  for (NSString* mode : {NSDefaultRunLoopMode, NSModalPanelRunLoopMode, NSEventTrackingRunLoopMode})
    [loop addEvent:descriptor type:ET_RDESC watcher:watcher forMode:mode];
  // Tasks posted before the loop was watched.
  const char wake = 0;
  [[maybe_unused]] const auto written = write(wake_fds[1], &wake, 1);
}

void post_to_main_queue(void* context, void (*run)(void*)) {
  open_pipe();
  {
    std::lock_guard lock(queue_mutex);
    queue.push_back({run, context});
  }
  // A full pipe already wakes the loop.
  const char wake = 0;
  while (write(wake_fds[1], &wake, 1) < 0 && errno == EINTR) {
  }
}

}  // namespace capsule::platform::appkit
