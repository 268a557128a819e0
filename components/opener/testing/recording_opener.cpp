/*
 * Logs calls to the opener interface instead of carrying them out. Both operations build a JSON
 * object and pass it to one private writer, which appends it to the log as a single line and turns
 * a failed write into the call's error.
 */
#include "components/opener/testing/recording_opener.hpp"

#include <fstream>
#include <mutex>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace capsule::components::opener::testing {

namespace {

class RecordingOpener final : public SystemOpener {
 public:
  explicit RecordingOpener(std::filesystem::path log) : log_(std::move(log)) {}

  Result<void> open(const std::string& target, const std::optional<std::string>& app) override {
    return record({{"call", "open"},
                   {"target", target},
                   {"with", app ? nlohmann::json(*app) : nlohmann::json(nullptr)}});
  }

  Result<void> reveal(const std::vector<std::filesystem::path>& paths) override {
    // Made an array up front so that an empty list is logged as [] and not as null.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& path : paths) list.push_back(path.string());
    return record({{"call", "reveal"}, {"paths", std::move(list)}});
  }

 private:
  Result<void> record(const nlohmann::json& line) {
    // Keeps lines whole when worker threads call at the same time.
    const std::lock_guard lock(mutex_);
    std::ofstream out(log_, std::ios::app);
    out << line.dump() << '\n';
    // Pushes buffered bytes out before the check, so write errors show up there as well as a
    // failed open.
    out.flush();
    if (!out) return make_error(fmt::format("failed to record the call in {}", log_.string()));
    return {};
  }

  std::filesystem::path log_;
  std::mutex mutex_;
};

}  // namespace

std::shared_ptr<SystemOpener> make_recording_opener(std::filesystem::path log) {
  return std::make_shared<RecordingOpener>(std::move(log));
}

}  // namespace capsule::components::opener::testing
