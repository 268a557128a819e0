#include "tests/appkit/app_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/main_thread.hpp"

namespace capsule::appkit_test {

namespace {

std::unique_ptr<platform::Application> the_application;
bool finished = false;

// AppKit's own Quit ends the process with exit() from inside the loop; a test that got there
// would leave with status 0 and its checks unrun.
void refuse_early_exit() {
  if (finished) return;
  std::fputs("the process exited from inside a test\n", stderr);
  std::_Exit(3);
}

}  // namespace

platform::Application& application() { return *the_application; }

void run_loop(std::function<void()> start) { the_application->run(std::move(start)); }

void once(std::function<bool()> check, std::function<void()> then) {
  platform::post_to_main_thread([check = std::move(check), then = std::move(then)]() mutable {
    if (check()) {
      then();
    } else {
      once(std::move(check), std::move(then));
    }
  });
}

}  // namespace capsule::appkit_test

int main(int argc, char** argv) {
  using namespace capsule;
  ::testing::InitGoogleTest(&argc, argv);
  if (!::testing::GTEST_FLAG(list_tests)) {
    auto created = platform::Application::create({"Capsule Test", "com.keplow.capsule.test"});
    if (!created) {
      std::fprintf(stderr, "%s\n", created.error().message.c_str());
      return 1;
    }
    appkit_test::the_application = std::move(*created);
    std::atexit(appkit_test::refuse_early_exit);
  }
  const int status = RUN_ALL_TESTS();
  appkit_test::the_application.reset();
  appkit_test::finished = true;
  return status;
}
