#include "platform/appkit/quit_signals.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <thread>

#include "base/fatal.hpp"
#include "base/os_thread.hpp"
#include "platform/appkit/loop.hpp"
#include "platform/main_thread.hpp"

namespace capsule::platform::appkit {

namespace {

// Written by the handler, which may do little else, and read by a thread of its own that lives
// as long as the process.
int signal_pipe[2] = {-1, -1};

void on_signal(int signal_number) {
  const int saved = errno;
  const char byte = static_cast<char>(signal_number);
  // A full pipe already holds a quit.
  (void)write(signal_pipe[1], &byte, 1);
  errno = saved;
}

void watch() {
  name_current_thread("quit-signals");
  char byte;
  while (true) {
    const ssize_t got = read(signal_pipe[0], &byte, 1);
    if (got == 1) {
      post_to_main_thread(stop_loop);
    } else if (got == 0 || errno != EINTR) {
      return;
    }
  }
}

void start() {
  if (pipe(signal_pipe) != 0)
    fatal(std::string("cannot watch the signals that quit: ") + std::strerror(errno));
  for (int end : signal_pipe) fcntl(end, F_SETFD, FD_CLOEXEC);
  fcntl(signal_pipe[1], F_SETFL, O_NONBLOCK);
  std::thread(watch).detach();
  struct sigaction action {};
  action.sa_handler = on_signal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal_number, &action, nullptr);
}

}  // namespace

void quit_on_signals() {
  static std::once_flag started;
  std::call_once(started, start);
}

}  // namespace capsule::platform::appkit
