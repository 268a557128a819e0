#include "platform/gtk/quit_signals.hpp"

#include <glib-unix.h>
#include <sys/signalfd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "base/fatal.hpp"
#include "platform/guard.hpp"

namespace capsule::platform::gtk {

namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

std::atomic<pid_t> main_thread_id{0};

// Threads the engine's libraries start while they load, before main, leave the signals
// unblocked; one of them takes a signal sent to the process and hands it on to the main thread,
// where it waits for the loop.
void hand_to_main_thread(int signal_number) {
  const int saved = errno;
  syscall(SYS_tgkill, getpid(), main_thread_id.load(), signal_number);
  errno = saved;
}

}  // namespace

QuitSignals::QuitSignals(std::function<void()> quit) : quit_(std::move(quit)) {
  sigset_t set;
  sigemptyset(&set);
  for (int signal_number : kQuitSignals) sigaddset(&set, signal_number);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  main_thread_id = gettid();
  struct sigaction action {};
  action.sa_handler = hand_to_main_thread;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int signal_number : kQuitSignals) sigaction(signal_number, &action, nullptr);
  fd_ = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
  if (fd_ < 0) fatal(std::string("cannot watch the signals that quit: ") + std::strerror(errno));
  source_ = g_unix_fd_add(fd_, G_IO_IN, on_readable, this);
}

// The signals stay blocked: one that came meanwhile would end the process at once.
QuitSignals::~QuitSignals() {
  g_source_remove(source_);
  close(fd_);
}

gboolean QuitSignals::on_readable(gint fd, GIOCondition, gpointer self) {
  signalfd_siginfo info;
  bool received = false;
  while (read(fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) received = true;
  if (received) guarded([&] { static_cast<QuitSignals*>(self)->quit_(); });
  return G_SOURCE_CONTINUE;
}

}  // namespace capsule::platform::gtk
