#pragma once

#include <string>
#include <vector>

#include "base/result.hpp"

namespace capsule::opener {

// Starts programs for the opener. argv[0] is the program's absolute path, never looked up on a
// search path; the other elements reach it unchanged as its arguments, with no shell between.
// The program gets the process's environment, standard input, output and error on /dev/null,
// no other descriptor, default signal handling and an empty signal mask.
class ProcessLauncher {
 public:
  virtual ~ProcessLauncher() = default;

  // Starts the program in a session of its own and returns once it runs (or failed to start).
  // Nothing is left to wait for: the program is not a child of this process.
  virtual Result<void> start_detached(const std::vector<std::string>& argv) = 0;
  // Runs the program to its end; its exit status, or 128 + the signal that ended it.
  virtual Result<int> run_to_end(const std::vector<std::string>& argv) = 0;
};

class PosixProcessLauncher final : public ProcessLauncher {
 public:
  Result<void> start_detached(const std::vector<std::string>& argv) override;
  Result<int> run_to_end(const std::vector<std::string>& argv) override;
};

}  // namespace capsule::opener
