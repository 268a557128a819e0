#pragma once

#include <exception>
#include <source_location>
#include <string>

namespace capsule {

// The one failure the program does not recover from. Whoever catches it
// writes its report and ends the process with kFatalExitStatus.
class FatalError : public std::exception {
 public:
  explicit FatalError(std::string message,
                      std::source_location where = std::source_location::current());

  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& message() const noexcept { return message_; }
  const std::source_location& where() const noexcept { return where_; }

 private:
  std::string message_;
  std::source_location where_;
};

inline constexpr int kFatalExitStatus = 101;

[[noreturn]] void fatal(std::string message,
                        std::source_location where = std::source_location::current());

// "thread '<name>' panicked at <file>:<line>:<column>:\n<message>\n"
std::string fatal_report(const FatalError& error, const std::string& thread_name);
void write_fatal_report(const FatalError& error);

// Writes the report of whatever `error` holds, then ends the process at once.
[[noreturn]] void die_with(const std::exception_ptr& error);

std::string current_thread_name();

}  // namespace capsule
