#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "components/opener/process_launcher.hpp"
#include "components/opener/system_opener.hpp"

namespace capsule::opener {

// The freedesktop way of opening: xdg-open for the default handler, a program from the
// application folders for a named application, and the file manager's ShowItems over D-Bus
// for revealing, falling back to opening the containing folders.
class XdgOpener final : public SystemOpener {
 public:
  // Real processes; applications from /usr/local/bin, then /usr/bin.
  XdgOpener();
  XdgOpener(std::shared_ptr<ProcessLauncher> launcher,
            std::vector<std::filesystem::path> application_folders);

  Result<void> open(const std::string& target, const std::optional<std::string>& app) override;
  Result<void> reveal(const std::vector<std::filesystem::path>& paths) override;

 private:
  Result<std::vector<std::string>> open_with(const std::string& app,
                                             const std::string& target) const;
  Result<std::filesystem::path> find_application(const std::string& name) const;

  std::shared_ptr<ProcessLauncher> launcher_;
  std::vector<std::filesystem::path> application_folders_;
};

}  // namespace capsule::opener
