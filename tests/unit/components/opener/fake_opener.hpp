/*
 * Stands in for the system opener in tests: calls are stored under a lock and succeed unless a
 * failure text is set.
 */
#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "components/opener/system_opener.hpp"

namespace capsule::components::opener::testing {

// Records what it is asked to open; `failure` makes every call fail with that text.
class FakeOpener final : public SystemOpener {
 public:
  struct Opened {
    std::string target;
    std::optional<std::string> app;
    friend bool operator==(const Opened&, const Opened&) = default;
  };

  Result<void> open(const std::string& target, const std::optional<std::string>& app) override {
    const std::lock_guard lock(mutex_);
    // Checked before recording, so a failing call leaves both lists untouched.
    if (failure) return make_error(*failure);
    opened.push_back({target, app});
    return {};
  }

  Result<void> reveal(const std::vector<std::filesystem::path>& paths) override {
    const std::lock_guard lock(mutex_);
    if (failure) return make_error(*failure);
    revealed.push_back(paths);
    return {};
  }

  // The lock covers the two calls only. Tests access these fields directly, so they should do it
  // while no call is running.
  std::vector<Opened> opened;
  std::vector<std::vector<std::filesystem::path>> revealed;
  std::optional<std::string> failure;

 private:
  std::mutex mutex_;
};

}  // namespace capsule::components::opener::testing
