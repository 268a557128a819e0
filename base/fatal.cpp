#include "base/fatal.hpp"

#include <fmt/format.h>
#include <pthread.h>

#include <cstdio>

#include "base/os_thread.hpp"

namespace capsule {

FatalError::FatalError(std::string message, std::source_location where)
    : message_(std::move(message)), where_(where) {}

void fatal(std::string message, std::source_location where) {
  throw FatalError(std::move(message), where);
}

std::string current_thread_name() {
  // The main thread carries the program's name, or none at all; call it what it is.
  if (on_process_main_thread()) return "main";
  char name[16] = {};
  if (pthread_getname_np(pthread_self(), name, sizeof name) != 0 || name[0] == '\0') {
    return "<unnamed>";
  }
  return name;
}

std::string fatal_report(const FatalError& error, const std::string& thread_name) {
  return fmt::format("thread '{}' panicked at {}:{}:{}:\n{}\n", thread_name,
                     error.where().file_name(), error.where().line(), error.where().column(),
                     error.message());
}

void write_fatal_report(const FatalError& error) {
  const std::string report = fatal_report(error, current_thread_name());
  std::fwrite(report.data(), 1, report.size(), stderr);
  std::fflush(stderr);
}

void die_with(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const FatalError& fatal_error) {
    write_fatal_report(fatal_error);
  } catch (const std::exception& other) {
    write_fatal_report(FatalError(other.what()));
  } catch (...) {
    write_fatal_report(FatalError("unknown exception"));
  }
  // Windows and the web engine may be half torn down: skip static destructors.
  std::_Exit(kFatalExitStatus);
}

}  // namespace capsule
