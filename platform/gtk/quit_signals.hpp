#pragma once

#include <functional>

#include "platform/gtk/compat.hpp"

namespace capsule::platform::gtk {

// SIGTERM (a log-out), SIGINT (Ctrl+C in a terminal) and SIGHUP (the terminal gone) call `quit`
// on the main loop. From the moment this exists they are blocked in the main thread, and so in
// every thread and helper process started after it, for the rest of the process: a signal sent
// to the whole session or process group then cannot end the engine's network process before
// this one has quit, which would lose the page's last writes. The helpers end when this process
// has gone. Main thread only, once.
class QuitSignals {
 public:
  explicit QuitSignals(std::function<void()> quit);
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

 private:
  static gboolean on_readable(gint fd, GIOCondition, gpointer self);

  std::function<void()> quit_;
  int fd_ = -1;
  guint source_ = 0;
};

}  // namespace capsule::platform::gtk
