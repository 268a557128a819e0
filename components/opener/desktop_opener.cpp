/*
 * Converts targets and paths to URIs before the desktop sees them, then opens one URI or asks for
 * several items to be shown, with the items' folders as the fallback.
 */
#include "components/opener/desktop_opener.hpp"

#include "base/log.hpp"
#include "components/opener/open_targets.hpp"

namespace capsule::components::opener {

namespace fs = std::filesystem;

DesktopOpener::DesktopOpener(std::shared_ptr<platform::Desktop> desktop)
    : desktop_(std::move(desktop)) {}

Result<void> DesktopOpener::open(const std::string& target, const std::optional<std::string>& app) {
  auto uri = target_uri(target);
  if (!uri) return uri.error();
  return app ? desktop_->open_with(*app, *uri) : desktop_->open(*uri);
}

Result<void> DesktopOpener::reveal(const std::vector<fs::path>& paths) {
  std::vector<std::string> uris;
  uris.reserve(paths.size());
  for (const fs::path& path : paths) uris.push_back(file_uri(path));
  const Result<void> shown = desktop_->show_items(uris);
  if (shown) return {};
  // Whatever the reason show_items failed, the folders are tried next.
  log::debug("opening the folders of the items instead: {}", shown.error().message);
  for (const fs::path& folder : containing_folders(paths)) {
    // The first folder that fails ends the loop, though earlier ones were already handed to the
    // desktop.
    if (auto opened = desktop_->open(file_uri(folder)); !opened) return opened.error();
  }
  return {};
}

}  // namespace capsule::components::opener
