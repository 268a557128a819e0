/*
 * Keeps the one sink of the process, and the flag that `debug` and `error` test before they format
 * a line.
 */
#include "base/log.hpp"

namespace capsule::log {

namespace {
Sink& sink() {
  static Sink instance;
  return instance;
}
}  // namespace

namespace detail {
std::atomic<bool> sink_installed{false};

void emit(Level level, std::string_view line) {
  if (const Sink& current = sink()) current(level, line);
}
}  // namespace detail

void set_sink(Sink new_sink) {
  sink() = std::move(new_sink);
  // Stored after the sink, with release order, so that a thread that loads true with acquire sees
  // the new sink too.
  detail::sink_installed.store(static_cast<bool>(sink()), std::memory_order_release);
}

}  // namespace capsule::log
