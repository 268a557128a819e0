#include "base/stack_thread.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

namespace capsule {
namespace {

TEST(StackThread, RunsBodyWithRequestedStackAndName) {
  std::size_t stack_size = 0;
  char name[16] = {};
  auto result = run_on_stack_thread("a-very-long-thread-name", 8u << 20, [&] {
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_getattr_np(pthread_self(), &attributes), 0);
    pthread_attr_getstacksize(&attributes, &stack_size);
    pthread_attr_destroy(&attributes);
    pthread_getname_np(pthread_self(), name, sizeof name);
  });
  ASSERT_TRUE(result.ok()) << result.error().message;
  EXPECT_EQ(stack_size, 8u << 20);
  EXPECT_STREQ(name, "a-very-long-thr");
}

TEST(StackThread, ReportsTheSystemsReasonWhenTheThreadCannotBeCreated) {
  bool ran = false;
  auto result = run_on_stack_thread("never", 1, [&] { ran = true; });
  ASSERT_FALSE(result.ok());
  EXPECT_NE(result.error().message.find("os error"), std::string::npos) << result.error().message;
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace capsule
