/*
 * Opens targets and reveals items by building argument lists and handing them to a process
 * launcher. open starts a detached program and never learns its exit status. reveal first waits
 * for the D-Bus call to end, because its status decides whether the containing folders are opened
 * instead.
 */
#include "components/opener/xdg_opener.hpp"

#include <unistd.h>

#include <system_error>

#include <fmt/format.h>

#include "components/opener/launch_plan.hpp"

namespace capsule::opener {

namespace fs = std::filesystem;

XdgOpener::XdgOpener()
    : XdgOpener(std::make_shared<PosixProcessLauncher>(), {"/usr/local/bin", "/usr/bin"}) {}

XdgOpener::XdgOpener(std::shared_ptr<ProcessLauncher> launcher,
                     std::vector<fs::path> application_folders)
    : launcher_(std::move(launcher)), application_folders_(std::move(application_folders)) {}

Result<void> XdgOpener::open(const std::string& target, const std::optional<std::string>& app) {
  auto argv = app ? open_with(*app, target) : xdg::open_argv(target);
  if (!argv) return argv.error();
  return launcher_->start_detached(*argv);
}

Result<void> XdgOpener::reveal(const std::vector<fs::path>& paths) {
  // A desktop without a FileManager1 service (or without dbus-send) answers with a failure.
  const auto shown = launcher_->run_to_end(xdg::show_items_argv(paths));
  // A launcher error and a non-zero status both lead to the fallback; neither is reported to the
  // caller.
  if (shown && *shown == 0) return {};
  for (const fs::path& folder : xdg::containing_folders(paths)) {
    auto argv = xdg::open_argv(folder.string());
    if (!argv) return argv.error();
    // The first folder that fails to start ends the loop, while those started before it stay open.
    if (auto started = launcher_->start_detached(*argv); !started) return started.error();
  }
  return {};
}

Result<xdg::Argv> XdgOpener::open_with(const std::string& app, const std::string& target) const {
  auto program = find_application(app);
  if (!program) return program.error();
  return xdg::open_with_argv(*program, target);
}

Result<fs::path> XdgOpener::find_application(const std::string& name) const {
  // The check has to come before the join: in `folder / name`, an absolute name replaces the
  // folder.
  if (auto checked = xdg::check_program_name(name); !checked) return checked.error();
  std::string searched;
  for (const fs::path& folder : application_folders_) {
    const fs::path candidate = folder / name;
    std::error_code error;
    // The error_code overload makes a missing folder count as not found instead of throwing. The
    // file type is tested too, since directories usually pass X_OK.
    if (fs::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    if (!searched.empty()) searched += " or ";
    searched += folder.string();
  }
  return make_error(fmt::format("application `{}` was not found in {}", name, searched));
}

}  // namespace capsule::opener
