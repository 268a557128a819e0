/*
 * Keeps the one process-wide sink and passes it each line; an empty sink drops the line.
 */
#include "base/log.hpp"

namespace capsule::log {

namespace detail {

Sink& sink() {
  static Sink instance;
  return instance;
}

std::atomic<bool> sink_installed{false};

void emit(Level level, std::string_view line) {
  if (const Sink& current = sink()) current(level, line);
}

}  // namespace detail

}  // namespace capsule::log
