/*
 * Starts real programs with PosixProcessLauncher, mostly a probe that writes what it inherited to
 * a JSON file. start_detached must leave the program in its own session with no child behind,
 * while run_to_end waits and returns the exit status. Both are checked for clean descriptors and
 * signals while the calling thread holds state that could leak, and for clear errors when a
 * program cannot start.
 */
#include "components/opener/process_launcher.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/unit/opener/temp_folder.hpp"

namespace capsule::opener {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::TempFolder;

// Needed after start_detached, which can return before the probe has written its file. It polls
// every 10 ms and gives up after 10 seconds with a recorded failure and an empty object.
json wait_for_report(const fs::path& path) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!fs::exists(path)) {
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "the program wrote no report";
      return json::object();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream in(path);
  return json::parse(in);
}

// ECHILD means there is neither a running nor an unreaped child, so any helper process used for
// the launch has been collected.
void expect_no_child_left() {
  errno = 0;
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

// What the calling thread could pass on by accident: a descriptor without close-on-exec, a
// blocked signal and an ignored one.
class Inheritable {
 public:
  Inheritable() : leaked_(::open("/dev/zero", O_RDONLY)) {
    sigset_t usr1;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &usr1, &mask_);
    // The earlier handler is kept for the destructor, because ignoring a signal affects the whole
    // process and outlasts exec.
    pipe_action_ = ::signal(SIGPIPE, SIG_IGN);
  }
  ~Inheritable() {
    ::signal(SIGPIPE, pipe_action_);
    pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
    ::close(leaked_);
  }

 private:
  int leaked_;
  sigset_t mask_{};
  sighandler_t pipe_action_;
};

const json kNullStdio = {{"0", "/dev/null"}, {"1", "/dev/null"}, {"2", "/dev/null"}};

TEST(ProcessLauncher, StartsDetachedWithTheArgumentsAsGivenAndNothingElseInherited) {
  TempFolder folder;
  const fs::path report = folder / "report.json";
  // The empty string and the embedded newline must arrive as arguments of their own, so joining
  // and splitting a command line would show up here.
  const std::vector<std::string> arguments = {
      "one argument with spaces", "$(touch pwned)", "", "-rf", "a\nb", "it's \"quoted\""};
  std::vector<std::string> argv = {OPENER_LAUNCH_PROBE, report.string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  {
    // Ends right after the launch, so the leak sources exist just while the program is being
    // started.
    const Inheritable inheritable;
    const auto started = PosixProcessLauncher().start_detached(argv);
    ASSERT_TRUE(started.ok()) << started.error().message;
  }
  expect_no_child_left();

  const json seen = wait_for_report(report);
  EXPECT_EQ(seen["argv"], json(arguments));
  EXPECT_EQ(seen["fds"], kNullStdio);
  EXPECT_NE(seen["sid"], getsid(0));
  EXPECT_NE(seen["ppid"], getpid());
  EXPECT_EQ(seen["blocked"], json::array());
  EXPECT_EQ(seen["ignored"], json::array());
}

TEST(ProcessLauncher, RunsToTheEndAndReportsTheExitStatus) {
  TempFolder folder;
  const fs::path report = folder / "report.json";
  PosixProcessLauncher launcher;
  {
    const Inheritable inheritable;
    const auto status = launcher.run_to_end({OPENER_LAUNCH_PROBE, report.string(), "x"});
    ASSERT_TRUE(status.ok()) << status.error().message;
    EXPECT_EQ(*status, 0);
  }
  // No polling is needed first: run_to_end returned after the probe's exit, so the report must
  // already be there.
  ASSERT_TRUE(fs::exists(report));
  const json seen = wait_for_report(report);
  EXPECT_EQ(seen["argv"], json({"x"}));
  EXPECT_EQ(seen["fds"], kNullStdio);
  EXPECT_EQ(seen["blocked"], json::array());
  EXPECT_EQ(seen["ignored"], json::array());

  EXPECT_EQ(*launcher.run_to_end({"/bin/sh", "-c", "exit 3"}), 3);
  // $$ is the shell's own process id, so the shell ends by a signal. That is reported as 128 plus
  // the signal number: with SIGTERM as 15 this gives 143, apart from the plain exit code 3 above.
  EXPECT_EQ(*launcher.run_to_end({"/bin/sh", "-c", "kill -TERM $$"}), 128 + SIGTERM);
  expect_no_child_left();
}

TEST(ProcessLauncher, ReportsProgramsThatCannotStart) {
  PosixProcessLauncher launcher;
  // The failed start must come back to the caller with the system's reason, even for a program
  // that would have been detached.
  const auto missing = launcher.start_detached({"/nonexistent/opener", "x"});
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().message,
            "failed to start /nonexistent/opener: No such file or directory");
  const auto ran = launcher.run_to_end({"/nonexistent/opener"});
  ASSERT_FALSE(ran.ok());
  EXPECT_EQ(ran.error().message, "failed to start /nonexistent/opener: No such file or directory");

  // Never looked up on a search path.
  for (const auto& argv : {std::vector<std::string>{"sh", "-c", "true"}, {}}) {
    const auto refused = launcher.start_detached(argv);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message, "a program is started by its absolute path");
    EXPECT_FALSE(launcher.run_to_end(argv).ok());
  }
  // A C argument ends at its first NUL, so "a\0b" would arrive as "a"; it is refused instead of
  // cut short.
  const auto nul = launcher.start_detached({"/bin/true", std::string("a\0b", 3)});
  ASSERT_FALSE(nul.ok());
  EXPECT_EQ(nul.error().message,
            "refusing to start /bin/true: an argument contains a NUL character");
  expect_no_child_left();
}

}  // namespace
}  // namespace capsule::opener
