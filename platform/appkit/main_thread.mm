#include "platform/main_thread.hpp"

#include <atomic>
#include <thread>

#include "base/fatal.hpp"
#include "base/os_thread.hpp"
#include "platform/appkit/compat.hpp"
#include "platform/appkit/main_thread.hpp"
#include "platform/guard.hpp"

namespace capsule::platform {

namespace {

std::atomic<std::thread::id> main_thread;

using Task = std::function<void()>;

void run_task(void* context) {
  const std::unique_ptr<Task> task(static_cast<Task*>(context));
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  guarded([&] { (*task)(); });
  [pool drain];
}

}  // namespace

bool on_main_thread() {
  return std::this_thread::get_id() == main_thread.load(std::memory_order_relaxed);
}

void post_to_main_thread(std::function<void()> task) {
  appkit::call_on_main_thread(new Task(std::move(task)), run_task);
}

}  // namespace capsule::platform

namespace capsule::platform::appkit {

void claim_main_thread(std::source_location where) {
  if (!on_process_main_thread()) fatal("the event loop must be created on the main thread", where);
  main_thread.store(std::this_thread::get_id(), std::memory_order_relaxed);
  serve_main_thread_calls();
}

void require_main_thread(std::source_location where) {
  if (!on_main_thread()) fatal("an object of the main thread was used on another thread", where);
}

}  // namespace capsule::platform::appkit
