#include "components/opener/commands.hpp"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "base/url.hpp"
#include "components/opener/string_list_argument.hpp"

namespace capsule::components::opener {

namespace {

namespace fs = std::filesystem;

// A NUL would cut the argument the opener receives short of what the scope check saw.
Result<void> check_path_text(const std::string& text) {
  if (text.empty()) return make_error("the path is empty");
  if (text.find('\0') != std::string::npos) {
    return make_error(fmt::format("path {} contains a NUL character", text));
  }
  return {};
}

Error resolve_error(const std::string& text, const std::error_code& error) {
  return make_error(fmt::format("failed to resolve path {}: {}", text, error.message()));
}

// Absolute, without "." or ".." and with the symbolic links of its existing part resolved, so
// that the scope judges the file that would be opened and the opener cannot read the path as
// an option.
Result<fs::path> resolve_open_path(const std::string& text) {
  if (auto checked = check_path_text(text); !checked) return checked.error();
  std::error_code error;
  const fs::path absolute = fs::absolute(fs::path(text), error);
  if (error) return resolve_error(text, error);
  fs::path resolved = fs::weakly_canonical(absolute, error);
  if (error) return resolve_error(text, error);
  return resolved;
}

Result<void> open_checked(const ScopeSource& scopes, SystemOpener& opener,
                          const OpenTarget& target) {
  auto admitting = scopes();
  if (!admitting) return admitting.error();
  if (auto checked = check_scopes(*admitting, target); !checked) return checked.error();
  return opener.open(target.text, target.app);
}

}  // namespace

Result<void> open_url(const plugin_api::CommandArgs& args, const ScopeSource& scopes,
                      SystemOpener& opener) {
  auto text = args.required<std::string>("url");
  if (!text) return text.error();
  auto app = args.optional<std::string>("with");
  if (!app) return app.error();
  auto url = parse_url(*text);
  if (!url) return make_error(fmt::format("invalid URL {}: {}", *text, url.error().message));
  // The serialised form is what the scope judges and what the opener gets; it starts with the
  // scheme, so it never reads as an option.
  return open_checked(scopes, opener, {TargetKind::url, url->href(), std::move(*app)});
}

Result<void> open_path(const plugin_api::CommandArgs& args, const ScopeSource& scopes,
                       SystemOpener& opener) {
  auto text = args.required<std::string>("path");
  if (!text) return text.error();
  auto app = args.optional<std::string>("with");
  if (!app) return app.error();
  auto path = resolve_open_path(*text);
  if (!path) return path.error();
  return open_checked(scopes, opener, {TargetKind::path, path->string(), std::move(*app)});
}

Result<void> reveal_item_in_dir(const plugin_api::CommandArgs& args, const ScopeSource& scopes,
                                SystemOpener& opener) {
  auto texts = args.required<std::vector<std::string>>("paths");
  if (!texts) return texts.error();
  if (texts->empty()) return make_error("reveal_item_in_dir needs at least one path");
  // From here on every failure reads the same, so a page learns neither which files exist nor
  // what the scope names.
  const auto failed = [] { return make_error("the items cannot be revealed"); };
  auto admitting = scopes();
  if (!admitting) return failed();
  std::vector<fs::path> paths;
  for (const std::string& text : *texts) {
    auto path = resolve_open_path(text);
    if (!path || !check_scopes(*admitting, {TargetKind::path, path->string(), std::nullopt})) {
      return failed();
    }
    // Only an item that is there is shown.
    std::error_code error;
    fs::path existing = fs::canonical(*path, error);
    if (error) return failed();
    paths.push_back(std::move(existing));
  }
  if (!opener.reveal(paths)) return failed();
  return {};
}

}  // namespace capsule::components::opener
