#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/result.hpp"

namespace capsule::components::opener {

// The operating system's way of opening things, behind which tests put a recording stand-in.
// Callers have checked the scopes; implementations are called from worker threads.
class SystemOpener {
 public:
  virtual ~SystemOpener() = default;

  // Opens `target` (a serialised URL or an absolute path) with the default handler, or with
  // the application named by `app`. Returns once the opener is started, not when it ends.
  virtual Result<void> open(const std::string& target, const std::optional<std::string>& app) = 0;
  // Shows the items, absolute canonical paths (at least one), selected in the file viewer.
  virtual Result<void> reveal(const std::vector<std::filesystem::path>& paths) = 0;
};

}  // namespace capsule::components::opener
