#pragma once

#include <functional>
#include <future>
#include <memory>
#include <string_view>
#include <thread>
#include <type_traits>

#include "base/fatal.hpp"

namespace capsule::menu {

// The seam to the event loop: the thread that owns every native menu object, and a thread-safe
// way to post a closure that the loop runs once, later.
struct MainThread {
  std::thread::id id;
  std::function<void(std::function<void()>)> post;

  bool is_current() const { return std::this_thread::get_id() == id; }
};

// Native menus and items are created on the main thread only; anywhere else this is fatal.
// `object` names what was being created: "menu", "menu item".
void require_main_thread(const MainThread& main, std::string_view object);

// Runs `work` on the main thread and returns its result: at once when called there, otherwise
// posted and waited for, with whatever it throws rethrown here. Never call it from a thread the
// main thread is itself waiting for.
template <class F>
std::invoke_result_t<F&> run_on_main_and_wait(const MainThread& main, F&& work) {
  using R = std::invoke_result_t<F&>;
  if (main.is_current()) return work();
  // The task travels inside the closure: a loop that drops the closure unrun breaks the promise
  // instead of leaving this thread waiting for ever.
  auto task = std::make_shared<std::packaged_task<R()>>(std::ref(work));
  std::future<R> result = task->get_future();
  main.post([task = std::move(task)] { (*task)(); });
  try {
    return result.get();
  } catch (const std::future_error& error) {
    if (error.code() != std::future_errc::broken_promise) throw;
    fatal("work for the main thread was dropped before it ran");
  }
}

}  // namespace capsule::menu
