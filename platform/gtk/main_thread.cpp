/*
 * Remembers the thread of the event loop and hands work over to it. Claiming stores the calling
 * thread's id after checking that it is the process's first thread; until then no thread passes as
 * the main one. Posted tasks run from GLib's default main context, one source for each.
 */
#include "platform/main_thread.hpp"

#include <atomic>
#include <thread>

#include "base/fatal.hpp"
#include "base/os_thread.hpp"
#include "platform/gtk/compat.hpp"
#include "platform/gtk/main_thread.hpp"
#include "platform/guard.hpp"

namespace capsule::platform {

namespace {

std::atomic<std::thread::id> main_thread;

using Task = std::function<void()>;

gboolean run_task(gpointer data) {
  guarded([&] { (*static_cast<Task*>(data))(); });
  return G_SOURCE_REMOVE;
}

void delete_task(gpointer data) { delete static_cast<Task*>(data); }

}  // namespace

bool on_main_thread() {
  return std::this_thread::get_id() == main_thread.load(std::memory_order_relaxed);
}

void post_to_main_thread(std::function<void()> task) {
  // GLib calls delete_task when the source goes, whether or not the task ran, so the heap copy is
  // freed either way.
  g_idle_add_full(G_PRIORITY_DEFAULT, run_task, new Task(std::move(task)), delete_task);
}

}  // namespace capsule::platform

namespace capsule::platform::gtk {

void claim_main_thread(std::source_location where) {
  if (!on_process_main_thread()) fatal("the event loop must be created on the main thread", where);
  main_thread.store(std::this_thread::get_id(), std::memory_order_relaxed);
}

void require_main_thread(std::source_location where) {
  if (!on_main_thread()) fatal("an object of the main thread was used on another thread", where);
}

}  // namespace capsule::platform::gtk
