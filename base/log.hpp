#pragma once

#include <fmt/format.h>

#include <atomic>
#include <functional>
#include <string_view>

// Diagnostic log facade. The program installs no sink, so nothing is formatted and nothing is
// written; tests install one to read the lines.
namespace capsule::log {

enum class Level { debug, error };

using Sink = std::function<void(Level, std::string_view)>;

namespace detail {
// Written only by tests, and not while other threads log; `sink_installed` follows it.
Sink& sink();
extern std::atomic<bool> sink_installed;
void emit(Level level, std::string_view line);
}  // namespace detail

template <class... Args>
void debug(fmt::format_string<Args...> format, Args&&... args) {
  if (detail::sink_installed.load(std::memory_order_acquire)) {
    detail::emit(Level::debug, fmt::format(format, std::forward<Args>(args)...));
  }
}

template <class... Args>
void error(fmt::format_string<Args...> format, Args&&... args) {
  if (detail::sink_installed.load(std::memory_order_acquire)) {
    detail::emit(Level::error, fmt::format(format, std::forward<Args>(args)...));
  }
}

}  // namespace capsule::log
