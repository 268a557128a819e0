/*
 * One-shot timer on the GLib main loop: `source_` holds the pending timeout's id, or zero when
 * none is pending, and starting again replaces the earlier run.
 */
#include "platform/timer.hpp"

#include "platform/gtk/compat.hpp"
#include "platform/gtk/main_thread.hpp"
#include "platform/guard.hpp"

namespace capsule::platform {

Timer::~Timer() { cancel(); }

void Timer::start(std::chrono::milliseconds delay, std::function<void()> run) {
  gtk::require_main_thread();
  cancel();
  run_ = std::move(run);
  source_ = g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(delay.count()), fire, this,
                               nullptr);
}

void Timer::cancel() {
  if (source_ == 0) return;
  g_source_remove(source_);
  source_ = 0;
  run_ = nullptr;
}

int Timer::fire(void* data) {
  auto* timer = static_cast<Timer*>(data);
  // Cleared before the run, so that a cancel inside it does not remove the source now firing.
  timer->source_ = 0;
  // The run may start the timer again, or destroy it.
  std::function<void()> run = std::move(timer->run_);
  timer->run_ = nullptr;
  guarded([&] { run(); });
  return G_SOURCE_REMOVE;
}

}  // namespace capsule::platform
