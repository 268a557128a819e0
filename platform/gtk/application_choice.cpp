/*
 * Picks one installed application for a requested name and checks whether it can open a given URI.
 * The choice tries its rules from strictest to loosest and returns a position in the caller's
 * list, not a copy, so the list must stay unchanged while that position is used. Both functions
 * report refusal as an error with text that names the application.
 */
#include "platform/gtk/application_choice.hpp"

#include <filesystem>
#include <functional>

#include <fmt/format.h>

namespace capsule::platform::gtk {

namespace {

using Fits = std::function<bool(const InstalledApplication&)>;

std::string file_name(const std::string& program) {
  return std::filesystem::path(program).filename().string();
}

std::string ids(const std::vector<InstalledApplication>& installed,
                const std::vector<std::size_t>& positions) {
  std::string listed;
  for (const std::size_t position : positions) {
    if (!listed.empty()) listed += ", ";
    listed += installed[position].id;
  }
  return listed;
}

}  // namespace

Result<std::size_t> choose_application(const std::vector<InstalledApplication>& installed,
                                       std::string_view requested) {
  if (requested.empty()) return make_error("no application is named");
  const std::string id = std::string(requested) + ".desktop";
  // The order is the precedence: id, then program file name, then shown name. All three
  // comparisons are exact and case-sensitive.
  const Fits rules[] = {
      [&](const InstalledApplication& app) { return app.id == requested || app.id == id; },
      [&](const InstalledApplication& app) {
        return !app.executable.empty() && file_name(app.executable) == requested;
      },
      [&](const InstalledApplication& app) { return app.name == requested; },
  };
  for (const Fits& fits : rules) {
    std::vector<std::size_t> fitting;
    for (std::size_t i = 0; i < installed.size(); ++i) {
      if (fits(installed[i])) fitting.push_back(i);
    }
    // The first rule that fits anything decides: two fits are refused here, even if a later rule
    // would fit just one.
    if (fitting.size() == 1) return fitting.front();
    if (fitting.size() > 1) {
      return make_error(fmt::format("application `{}` could be any of {}; name one by its id",
                                    requested, ids(installed, fitting)));
    }
  }
  return make_error(fmt::format("no installed application is named `{}`", requested));
}

Result<void> check_opens(const InstalledApplication& application, std::string_view uri) {
  const bool file = uri.starts_with("file:");
  // An application that takes URIs takes file URIs too; one that takes only files is refused for
  // other schemes.
  if (application.opens_uris || (file && application.opens_files)) return {};
  return make_error(
      fmt::format("application `{}` does not open {}", application.id, file ? "files" : "links"));
}

}  // namespace capsule::platform::gtk
