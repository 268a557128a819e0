#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

#include "host/menu/default_menu.hpp"
#include "platform/main_thread.hpp"
#include "tests/appkit/app_fixture.hpp"

// Counts the notification AppKit posts once it has decided to end the process.
@interface CapsuleTerminationWitness : NSObject {
 @public
  int seen_;
}
- (void)willTerminate:(NSNotification*)notification;
@end

@implementation CapsuleTerminationWitness
- (void)willTerminate:(NSNotification*)notification {
  ++seen_;
}
@end

namespace capsule::appkit_test {
namespace {

TEST(Loop, TasksPostedFromWorkersRunOnTheMainThreadInTheirOrder) {
  constexpr int kWorkers = 4;
  constexpr int kTasks = 200;
  std::vector<std::vector<int>> seen(kWorkers);
  std::atomic<int> off_main{0};
  int remaining = kWorkers * kTasks;
  std::vector<std::thread> workers;
  run_loop([&] {
    for (int w = 0; w < kWorkers; ++w) {
      std::vector<int>* mine = &seen[w];
      workers.emplace_back([=, &off_main, &remaining] {
        for (int t = 0; t < kTasks; ++t) {
          platform::post_to_main_thread([=, &off_main, &remaining] {
            if (!platform::on_main_thread()) ++off_main;
            mine->push_back(t);
            if (--remaining == 0) application().quit();
          });
        }
      });
    }
  });
  for (auto& worker : workers) worker.join();
  EXPECT_EQ(off_main, 0);
  for (const auto& tasks : seen) {
    ASSERT_EQ(tasks.size(), static_cast<std::size_t>(kTasks));
    for (int t = 0; t < kTasks; ++t) EXPECT_EQ(tasks[t], t);
  }
}

TEST(Loop, APostedTaskNeverRunsInline) {
  std::vector<const char*> order;
  run_loop([&] {
    platform::post_to_main_thread([&] {
      order.push_back("posted");
      application().quit();
    });
    order.push_back("poster");
  });
  EXPECT_EQ(order, (std::vector<const char*>{"poster", "posted"}));
}

NSMenuItem* quit_item() {
  NSMenu* main_menu = [NSApp mainMenu];
  for (NSInteger t = 0; t < [main_menu numberOfItems]; ++t) {
    NSMenu* submenu = [[main_menu itemAtIndex:t] submenu];
    for (NSInteger i = 0; i < [submenu numberOfItems]; ++i) {
      NSMenuItem* item = [submenu itemAtIndex:i];
      if (sel_isEqual([item action], @selector(terminate:))) return item;
    }
  }
  return nil;
}

// The menu's Quit sends terminate:, whose default ends the process from inside the loop (on
// macOS with exit()); the loop must end instead and run() return, so that what follows it
// (start-up's exit duties) runs. Should the process end early, the test program's exit guard
// fails it.
TEST(Loop, QuitFromTheMenuReturnsFromRun) {
  application().set_menu(host::menu::default_menu(
      {"云舟纪事", "1.0.0"}, "", {}, messages::Catalogue::of(messages::Language::english)));
  NSMenuItem* quit = quit_item();
  ASSERT_NE(quit, nil);
  CapsuleTerminationWitness* witness = [[CapsuleTerminationWitness alloc] init];
  [[NSNotificationCenter defaultCenter] addObserver:witness
                                           selector:@selector(willTerminate:)
                                               name:NSApplicationWillTerminateNotification
                                             object:nil];
  run_loop([quit] { [NSApp sendAction:[quit action] to:[quit target] from:quit]; });
  [[NSNotificationCenter defaultCenter] removeObserver:witness];
  EXPECT_EQ(witness->seen_, 0) << "AppKit went on to end the process";
  [witness release];
  // The loop can run again: nothing of the quit is left behind.
  int turns = 0;
  run_loop([&] {
    ++turns;
    application().quit();
  });
  EXPECT_EQ(turns, 1);
}

// A log-out, Ctrl+C in a terminal and a terminal gone: the loop ends as Quit ends it, and the
// process lives on to do its exit duties.
TEST(Loop, TheSignalsThatEndAProgramReturnFromRun) {
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    int turns = 0;
    run_loop([&, signal_number] {
      ++turns;
      kill(getpid(), signal_number);
    });
    EXPECT_EQ(turns, 1) << strsignal(signal_number);
  }
}

TEST(Application, IsKnownByTheNameItWasCreatedWith) {
  EXPECT_EQ(application().name(), "Capsule Test");
}

TEST(Loop, AFailureInACallbackStopsTheLoopAndIsRethrownByRun) {
  EXPECT_THROW(run_loop([] { throw std::runtime_error("callback failed"); }), std::runtime_error);
  // Rethrown once: a later run starts clean.
  EXPECT_NO_THROW(run_loop([] { application().quit(); }));
}

}  // namespace
}  // namespace capsule::appkit_test
