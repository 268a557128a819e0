/*
 * Tests handing work to the main thread and waiting for its result, with the test's own thread
 * playing the main thread. FakeLoop queues whatever run_on_main_and_wait posts, and the test takes
 * it out with next() and runs or drops it. Tests that call from a worker must therefore consume
 * the work before joining that worker, or both threads would wait forever.
 */
#include "host/menu/main_thread.hpp"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>

namespace capsule::menu {
namespace {

// A stand-in for the event loop, run by the test's own thread.
class FakeLoop {
 public:
  // Whichever thread calls this counts as the main one. The poster captures this, so the loop must
  // outlive the MainThread it returns.
  MainThread main_thread() {
    return {std::this_thread::get_id(), [this](std::function<void()> work) {
              std::lock_guard lock(mutex_);
              queue_.push_back(std::move(work));
              posted_.notify_one();
            }};
  }

  std::function<void()> next() {
    std::unique_lock lock(mutex_);
    // The predicate covers both work posted before the wait began and spurious wakeups.
    posted_.wait(lock, [this] { return !queue_.empty(); });
    std::function<void()> work = std::move(queue_.front());
    queue_.pop_front();
    return work;
  }

  bool idle() {
    std::lock_guard lock(mutex_);
    return queue_.empty();
  }

 private:
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> queue_;
};

TEST(RunOnMainAndWait, RunsAtOnceOnTheMainThread) {
  FakeLoop loop;
  const MainThread main = loop.main_thread();
  EXPECT_EQ(run_on_main_and_wait(main, [] { return 7; }), 7);
  // Nothing was queued: work posted from the main thread itself would wait for a loop that this
  // thread is not running.
  EXPECT_TRUE(loop.idle());
}

TEST(RunOnMainAndWait, CarriesWorkFromAnotherThreadAndWaitsForIt) {
  FakeLoop loop;
  const MainThread main = loop.main_thread();
  std::thread::id ran_on;
  int result = 0;
  std::thread worker([&] {
    result = run_on_main_and_wait(main, [&] {
      ran_on = std::this_thread::get_id();
      return 42;
    });
  });
  loop.next()();
  // Joining first also makes it sound to read result, which the worker writes without a lock.
  worker.join();
  EXPECT_EQ(result, 42);
  EXPECT_EQ(ran_on, main.id);
}

TEST(RunOnMainAndWait, RethrowsToTheCaller) {
  FakeLoop loop;
  const MainThread main = loop.main_thread();
  std::string caught;
  std::thread worker([&] {
    try {
      run_on_main_and_wait(main, []() -> void { throw std::runtime_error("no menu"); });
    } catch (const std::runtime_error& error) {
      caught = error.what();
    }
  });
  loop.next()();
  worker.join();
  EXPECT_EQ(caught, "no menu");
}

TEST(RunOnMainAndWait, WorkDroppedByTheLoopIsFatalNotAHang) {
  FakeLoop loop;
  const MainThread main = loop.main_thread();
  std::string caught;
  std::thread worker([&] {
    try {
      run_on_main_and_wait(main, [] { return 1; });
    } catch (const FatalError& error) {
      caught = error.message();
    }
  });
  // Assigning to the returned temporary destroys the work without calling it, which is how a loop
  // that shuts down would drop it.
  loop.next() = nullptr;
  worker.join();
  EXPECT_EQ(caught, "work for the main thread was dropped before it ran");
}

TEST(RequireMainThread, RefusesOtherThreads) {
  FakeLoop loop;
  const MainThread main = loop.main_thread();
  EXPECT_NO_THROW(require_main_thread(main, "menu"));
  std::string caught;
  std::thread([&] {
    try {
      require_main_thread(main, "menu item");
    } catch (const FatalError& error) {
      caught = error.message();
    }
  }).join();
  EXPECT_EQ(caught, "menu item can only be created on the main thread");
}

}  // namespace
}  // namespace capsule::menu
