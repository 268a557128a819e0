#include "components/opener/process_launcher.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include <fmt/format.h>

namespace capsule::opener {

namespace {

// A descriptor closed on every exit path, kept above the standard three so that the child's
// dup2 onto 0, 1 and 2 can never land on it.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    reset(other.release());
    return *this;
  }
  ~Descriptor() { reset(); }

  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

  // Moves the descriptor to 3 or above, close-on-exec.
  bool lift() {
    if (fd_ > 2) return true;
    const int lifted = ::fcntl(fd_, F_DUPFD_CLOEXEC, 3);
    if (lifted < 0) return false;
    reset(lifted);
    return true;
  }

 private:
  int fd_ = -1;
};

std::string describe_errno(int error) { return std::generic_category().message(error); }

Error start_error(const std::vector<std::string>& argv, int error) {
  return make_error(fmt::format("failed to start {}: {}", argv.front(), describe_errno(error)));
}

Result<void> check_argv(const std::vector<std::string>& argv) {
  if (argv.empty() || argv.front().empty() || argv.front().front() != '/') {
    return make_error("a program is started by its absolute path");
  }
  for (const std::string& argument : argv) {
    if (argument.find('\0') != std::string::npos) {
      return make_error(
          fmt::format("refusing to start {}: an argument contains a NUL character", argv.front()));
    }
  }
  return {};
}

std::vector<char*> pointers(const std::vector<std::string>& argv) {
  std::vector<char*> out;
  out.reserve(argv.size() + 1);
  for (const std::string& argument : argv) out.push_back(const_cast<char*>(argument.c_str()));
  out.push_back(nullptr);
  return out;
}

Result<Descriptor> open_dev_null() {
  Descriptor null(::open("/dev/null", O_RDWR | O_CLOEXEC));
  if (null.get() < 0 || !null.lift()) {
    return make_error(fmt::format("failed to open /dev/null: {}", describe_errno(errno)));
  }
  return null;
}

// Past this point in a forked child only async-signal-safe calls are made: the parent has
// other threads whose locks the child inherits in whatever state they were.
[[noreturn]] void exec_child(char* const* argv, int null_fd, int report_fd, int max_fd) {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    sigaction(signal_number, &default_action, nullptr);
  }
  for (int fd = 0; fd <= 2; ++fd) {
    if (dup2(null_fd, fd) < 0) {
      const int error = errno;
      (void)!write(report_fd, &error, sizeof error);
      _exit(127);
    }
  }
  // Everything above the standard three goes, except the report pipe, which closes on exec.
  const bool closed =
      (report_fd == 3 || close_range(3, static_cast<unsigned>(report_fd - 1), 0) == 0) &&
      close_range(static_cast<unsigned>(report_fd + 1), ~0U, 0) == 0;
  if (!closed) {
    for (int fd = 3; fd < max_fd; ++fd) {
      if (fd != report_fd) close(fd);
    }
  }
  execve(argv[0], argv, environ);
  const int error = errno;
  (void)!write(report_fd, &error, sizeof error);
  _exit(127);
}

int descriptor_limit() {
  struct rlimit limit {};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
      limit.rlim_cur > 1 << 20) {
    return 1 << 16;
  }
  return static_cast<int>(limit.rlim_cur);
}

}  // namespace

Result<void> PosixProcessLauncher::start_detached(const std::vector<std::string>& argv) {
  if (auto checked = check_argv(argv); !checked) return checked.error();
  auto null = open_dev_null();
  if (!null) return null.error();
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return start_error(argv, errno);
  Descriptor report_read(ends[0]);
  Descriptor report_write(ends[1]);
  if (!report_read.lift() || !report_write.lift()) return start_error(argv, errno);
  const std::vector<char*> args = pointers(argv);
  const int max_fd = descriptor_limit();

  // Two forks: the middle process starts a new session, forks the program and ends at once,
  // so the program is adopted by init and this process has no child left to reap.
  const pid_t middle = ::fork();
  if (middle < 0) return start_error(argv, errno);
  if (middle == 0) {
    setsid();
    const pid_t program = fork();
    if (program == 0) exec_child(args.data(), null->get(), report_write.get(), max_fd);
    if (program < 0) {
      const int error = errno;
      (void)!write(report_write.get(), &error, sizeof error);
    }
    _exit(0);
  }
  report_write.reset();
  int status = 0;
  while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }

  // The pipe reads empty once the program has executed (close-on-exec) or an errno if not.
  int error = 0;
  ssize_t got = 0;
  do {
    got = ::read(report_read.get(), &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  if (got == static_cast<ssize_t>(sizeof error)) return start_error(argv, error);
  if (got != 0) return start_error(argv, got < 0 ? errno : EIO);
  return {};
}

Result<int> PosixProcessLauncher::run_to_end(const std::vector<std::string>& argv) {
  if (auto checked = check_argv(argv); !checked) return checked.error();
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDWR, 0);
  posix_spawn_file_actions_adddup2(&actions, 0, 1);
  posix_spawn_file_actions_adddup2(&actions, 0, 2);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  const std::vector<char*> args = pointers(argv);
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, args[0], &actions, &attributes, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) return start_error(argv, spawned);

  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return start_error(argv, errno);
  }
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

}  // namespace capsule::opener
