/*
 * Starts a pthread with a chosen stack size, runs the body on it and joins it before returning.
 */
#include "base/stack_thread.hpp"

#include <fmt/format.h>
#include <pthread.h>

#include <cstring>

#include "base/os_thread.hpp"

namespace capsule {

namespace {
Error system_error(int code) {
  return make_error(fmt::format("{} (os error {})", std::strerror(code), code));
}

struct Start {
  std::string name;
  std::function<void()> body;
};

void* thread_main(void* raw) {
  auto* start = static_cast<Start*>(raw);
  // The new thread names itself, since `name_current_thread` acts on its caller.
  name_current_thread(start->name);
  start->body();
  return nullptr;
}
}  // namespace

Result<void> run_on_stack_thread(const std::string& name, std::size_t stack_size,
                                 std::function<void()> body) {
  // Lives in this frame while the new thread reads it through a pointer; the join below keeps it
  // alive long enough.
  Start start{name.substr(0, 15), std::move(body)};
  pthread_attr_t attributes;
  // The pthread calls return their error code rather than set errno, so the code is passed on by
  // hand.
  if (int code = pthread_attr_init(&attributes); code != 0) return system_error(code);
  int code = pthread_attr_setstacksize(&attributes, stack_size);
  pthread_t thread{};
  if (code == 0) code = pthread_create(&thread, &attributes, thread_main, &start);
  pthread_attr_destroy(&attributes);
  if (code != 0) return system_error(code);
  pthread_join(thread, nullptr);
  return {};
}

}  // namespace capsule
