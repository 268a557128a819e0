#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/main_thread.hpp"
#include "platform/timer.hpp"
#include "tests/appkit/app_fixture.hpp"

namespace capsule::appkit_test {
namespace {

using std::chrono::milliseconds;

// A timer whose run quits the loop, due after every other timer of a test: the run loop fires
// due timers in the order of their dates, so what the others would do has happened by then.
void quit_after(platform::Timer& last) {
  last.start(milliseconds(20), [] { application().quit(); });
}

TEST(Timer, RunsOnceOnTheMainThreadWhileTheLoopRuns) {
  platform::Timer timer;
  std::vector<bool> runs;  // whether each ran on the main thread
  platform::Timer last;
  run_loop([&] {
    timer.start(milliseconds(0), [&] { runs.push_back(platform::on_main_thread()); });
    EXPECT_TRUE(timer.pending());
    quit_after(last);
  });
  EXPECT_EQ(runs, std::vector<bool>{true});
  EXPECT_FALSE(timer.pending());
}

TEST(Timer, CancellingOrDestroyingDropsTheRun) {
  platform::Timer cancelled;
  auto destroyed = std::make_unique<platform::Timer>();
  int runs = 0;
  platform::Timer last;
  run_loop([&] {
    cancelled.start(milliseconds(0), [&] { ++runs; });
    destroyed->start(milliseconds(0), [&] { ++runs; });
    cancelled.cancel();
    EXPECT_FALSE(cancelled.pending());
    destroyed.reset();
    quit_after(last);
  });
  EXPECT_EQ(runs, 0);
}

TEST(Timer, StartingAgainReplacesThePendingRun) {
  platform::Timer timer;
  std::vector<int> runs;
  run_loop([&] {
    timer.start(milliseconds(0), [&] { runs.push_back(1); });
    timer.start(milliseconds(20), [&] {
      runs.push_back(2);
      application().quit();
    });
  });
  EXPECT_EQ(runs, std::vector<int>{2});
}

TEST(Timer, ARunMayStartItsTimerAgain) {
  platform::Timer timer;
  int runs = 0;
  std::function<void()> run = [&] {
    if (++runs == 3) {
      application().quit();
      return;
    }
    timer.start(milliseconds(0), run);
    EXPECT_TRUE(timer.pending());
  };
  run_loop([&] { timer.start(milliseconds(0), run); });
  EXPECT_EQ(runs, 3);
  EXPECT_FALSE(timer.pending());
}

}  // namespace
}  // namespace capsule::appkit_test
