#include "platform/gtk/web_sandbox.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string_view>

namespace capsule::platform::gtk {

namespace {

// The engine's own path for it, and the namespaces it asks for a web process and its D-Bus
// proxies.
constexpr const char* kBubblewrap = "/usr/bin/bwrap";
constexpr const char* kTrial[] = {
    kBubblewrap, "--unshare-pid", "--unshare-net", "--unshare-ipc", "--unshare-uts",
    // A root to mount them in, and what to run there.
    "--ro-bind", "/", "/", "--proc", "/proc", "--dev", "/dev", "true", nullptr};

struct Trial {
  bool started = false;
  pid_t pid = -1;
  int errors = -1;  // the read end of its standard error
  std::optional<std::string> why_not;
};

Trial& trial() {
  static Trial the_trial;
  return the_trial;
}

std::string read_all(int fd) {
  std::string text;
  char chunk[512];
  ssize_t got;
  while ((got = read(fd, chunk, sizeof chunk)) != 0) {
    if (got > 0)
      text.append(chunk, static_cast<std::size_t>(got));
    else if (errno != EINTR)
      break;
  }
  return text;
}

std::string first_line(std::string_view text) {
  return std::string(text.substr(0, text.find('\n')));
}

// posix_spawn starts it without copying this process's memory map, which fork would.
std::optional<std::string> spawn(Trial& into) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return fmt::format("{}: {}", kBubblewrap, std::strerror(errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
  // Not the signals this process keeps blocked.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  const int failed = posix_spawn(&into.pid, kBubblewrap, &actions, &attributes,
                                 const_cast<char* const*>(kTrial), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  close(ends[1]);
  if (failed != 0) {
    close(ends[0]);
    return fmt::format("{}: {}", kBubblewrap, std::strerror(failed));
  }
  into.errors = ends[0];
  return std::nullopt;
}

// Bubblewrap writes its one line of refusal and ends; the pipe cannot fill before it does.
std::optional<std::string> outcome(Trial& of) {
  const std::string errors = read_all(of.errors);
  close(of.errors);
  int status = 0;
  while (waitpid(of.pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return std::nullopt;
  if (!errors.empty()) return first_line(errors);
  if (WIFSIGNALED(status)) return fmt::format("{}: {}", kBubblewrap, strsignal(WTERMSIG(status)));
  return fmt::format("{}: exit status {}", kBubblewrap, WEXITSTATUS(status));
}

}  // namespace

void start_web_sandbox_trial() {
  Trial& the_trial = trial();
  if (the_trial.started) return;
  the_trial.started = true;
  the_trial.why_not = spawn(the_trial);
}

std::optional<std::string> why_no_web_sandbox() {
  start_web_sandbox_trial();
  Trial& the_trial = trial();
  if (the_trial.pid > 0) {
    the_trial.why_not = outcome(the_trial);
    the_trial.pid = -1;
  }
  return the_trial.why_not;
}

}  // namespace capsule::platform::gtk
