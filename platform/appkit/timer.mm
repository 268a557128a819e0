#include "platform/timer.hpp"

#include <unordered_map>

#include "platform/appkit/compat.hpp"
#include "platform/appkit/main_thread.hpp"
#include "platform/guard.hpp"

// The NSTimer's target. A Timer's destruction invalidates its NSTimer first, so the Timer the
// target names is alive whenever the run loop fires.
@interface CapsuleTimerTarget : NSObject {
 @public
  void* timer_;
  int (*fire_)(void*);
}
- (void)fire:(NSTimer*)timer;
@end

namespace capsule::platform {

namespace {

// The scheduled NSTimers, by the Timer's source id. The run loop keeps a timer until it has
// fired or is invalidated. Main thread only.
std::unordered_map<unsigned, NSTimer*>& scheduled() {
  static auto* timers = new std::unordered_map<unsigned, NSTimer*>();
  return *timers;
}

unsigned next_source = 0;

// Zero stands for none.
unsigned new_source() {
  if (++next_source == 0) ++next_source;
  return next_source;
}

}  // namespace

Timer::~Timer() { cancel(); }

void Timer::start(std::chrono::milliseconds delay, std::function<void()> run) {
  appkit::require_main_thread();
  cancel();
  run_ = std::move(run);
  source_ = new_source();
  CapsuleTimerTarget* target = [[CapsuleTimerTarget alloc] init];
  target->timer_ = this;
  target->fire_ = fire;
  NSTimer* timer = [NSTimer timerWithTimeInterval:static_cast<double>(delay.count()) / 1000.0
                                           target:target
                                         selector:@selector(fire:)
                                         userInfo:nil
                                          repeats:NO];
  [target release];  // the timer retains its target until it is invalidated
  // The timer runs while a menu is tracked or a modal panel is up, too.
  for (NSString* mode : {NSDefaultRunLoopMode, NSEventTrackingRunLoopMode, NSModalPanelRunLoopMode})
    [[NSRunLoop mainRunLoop] addTimer:timer forMode:mode];
  scheduled().emplace(source_, timer);
}

void Timer::cancel() {
  if (source_ == 0) return;
  appkit::require_main_thread();
  if (const auto found = scheduled().find(source_); found != scheduled().end()) {
    [found->second invalidate];
    scheduled().erase(found);
  }
  source_ = 0;
  run_ = nullptr;
}

int Timer::fire(void* data) {
  auto* timer = static_cast<Timer*>(data);
  // A timer that does not repeat is invalidated by the run loop once it has fired.
  scheduled().erase(timer->source_);
  timer->source_ = 0;
  // The run may start the timer again, or destroy it.
  std::function<void()> run = std::move(timer->run_);
  timer->run_ = nullptr;
  run();
  return 0;
}

}  // namespace capsule::platform

@implementation CapsuleTimerTarget
- (void)fire:(NSTimer*)timer {
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  void* owner = timer_;
  int (*fire)(void*) = fire_;
  capsule::platform::guarded([&] { fire(owner); });
  [pool drain];
}
@end
