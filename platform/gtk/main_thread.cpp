#include "platform/gtk/main_thread.hpp"

#include <unistd.h>

#include "platform/gtk/compat.hpp"
#include "platform/gtk/guard.hpp"

namespace capsule::platform::gtk {

namespace {
using Task = std::function<void()>;

gboolean run_task(gpointer data) {
  guarded([&] { (*static_cast<Task*>(data))(); });
  return G_SOURCE_REMOVE;
}

void delete_task(gpointer data) { delete static_cast<Task*>(data); }
}  // namespace

void post_to_main(std::function<void()> task) {
  g_idle_add_full(G_PRIORITY_DEFAULT, run_task, new Task(std::move(task)), delete_task);
}

}  // namespace capsule::platform::gtk

namespace capsule::platform::gtk {
// Asked on every reply: each thread finds out once, without a system call after that.
bool on_main_thread() {
  thread_local const bool main = getpid() == gettid();
  return main;
}
}  // namespace capsule::platform::gtk
