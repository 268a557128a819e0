#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "components/opener/system_opener.hpp"
#include "platform/desktop.hpp"

namespace capsule::components::opener {

// Opening through the desktop's handlers: URLs as they are and paths as file URIs, with the
// default application or a named one; revealing through the file manager, or, where there is
// none, by opening the folders that hold the items.
class DesktopOpener final : public SystemOpener {
 public:
  explicit DesktopOpener(std::shared_ptr<platform::Desktop> desktop);

  Result<void> open(const std::string& target, const std::optional<std::string>& app) override;
  Result<void> reveal(const std::vector<std::filesystem::path>& paths) override;

 private:
  std::shared_ptr<platform::Desktop> desktop_;
};

}  // namespace capsule::components::opener
