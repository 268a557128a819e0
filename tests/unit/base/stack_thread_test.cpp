#include "base/stack_thread.hpp"

#include <pthread.h>

#include <thread>

#include <gtest/gtest.h>

#include "base/fatal.hpp"
#include "base/os_thread.hpp"

namespace capsule {
namespace {

// The calling thread's stack size, asked the way each system answers it.
std::size_t own_stack_size() {
#if defined(__APPLE__)
  return pthread_get_stacksize_np(pthread_self());
#else
  std::size_t size = 0;
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return 0;
  pthread_attr_getstacksize(&attributes, &size);
  pthread_attr_destroy(&attributes);
  return size;
#endif
}

TEST(StackThread, RunsBodyWithRequestedStackAndName) {
  std::size_t stack_size = 0;
  char name[16] = {};
  std::string reported;
  auto result = run_on_stack_thread("a-very-long-thread-name", 8u << 20, [&] {
    stack_size = own_stack_size();
    pthread_getname_np(pthread_self(), name, sizeof name);
    reported = current_thread_name();
  });
  ASSERT_TRUE(result.ok()) << result.error().message;
  EXPECT_EQ(stack_size, 8u << 20);
  EXPECT_STREQ(name, "a-very-long-thr");
  EXPECT_EQ(reported, "a-very-long-thr");
}

TEST(StackThread, ReportsTheSystemsReasonWhenTheThreadCannotBeCreated) {
  bool ran = false;
  auto result = run_on_stack_thread("never", 1, [&] { ran = true; });
  ASSERT_FALSE(result.ok());
  EXPECT_NE(result.error().message.find("os error"), std::string::npos) << result.error().message;
  EXPECT_FALSE(ran);
}

TEST(ThreadNames, TheThreadThatEnteredMainIsCalledMainAndNoOtherIs) {
  EXPECT_TRUE(on_process_main_thread());
  EXPECT_EQ(current_thread_name(), "main");
  bool main_elsewhere = true;
  std::string unnamed;
  std::thread([&] {
    main_elsewhere = on_process_main_thread();
    unnamed = current_thread_name();
  }).join();
  EXPECT_FALSE(main_elsewhere);
  // A new thread has its creator's name on Linux and none on macOS, never "main".
  EXPECT_NE(unnamed, "main");
}

}  // namespace
}  // namespace capsule
