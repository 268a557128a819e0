/*
 * Builds the argument vectors for xdg-open, a chosen program and dbus-send, and starts nothing
 * itself. Both builders that take a target pass it through the same check first, while the
 * ShowItems call needs none because it carries only encoded file URIs.
 */
#include "components/opener/launch_plan.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace capsule::opener::xdg {

namespace {

namespace fs = std::filesystem;

Result<void> check_target(std::string_view target) {
  // The empty case has to come first, since front() on an empty view is undefined.
  if (target.empty()) return make_error("nothing to open");
  if (target.front() == '-') {
    return make_error(fmt::format("refusing to open {}: it reads as an option", target));
  }
  if (target.find('\0') != std::string_view::npos) {
    return make_error(fmt::format("refusing to open {}: it contains a NUL character", target));
  }
  return {};
}

bool is_unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

Result<Argv> open_argv(std::string_view target) {
  if (auto checked = check_target(target); !checked) return checked.error();
  return Argv{std::string(kXdgOpen), std::string(target)};
}

Result<Argv> open_with_argv(const fs::path& program, std::string_view target) {
  if (auto checked = check_target(target); !checked) return checked.error();
  return Argv{program.string(), std::string(target)};
}

Argv show_items_argv(const std::vector<fs::path>& items) {
  std::string uris = "array:string:";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) uris += ',';
    uris += file_uri(items[i]);
  }
  return {std::string(kDbusSend),
          "--session",
          "--print-reply",
          "--type=method_call",
          "--dest=org.freedesktop.FileManager1",
          "/org/freedesktop/FileManager1",
          "org.freedesktop.FileManager1.ShowItems",
          std::move(uris),
          "string:"};
}

std::string file_uri(const fs::path& absolute) {
  std::string uri = "file://";
  for (const char byte : absolute.native()) {
    const auto c = static_cast<unsigned char>(byte);
    if (is_unreserved(c) || c == '/') {
      uri += byte;
    } else {
      uri += fmt::format("%{:02X}", c);
    }
  }
  return uri;
}

std::vector<fs::path> containing_folders(const std::vector<fs::path>& items) {
  std::vector<fs::path> folders;
  for (const fs::path& item : items) {
    fs::path folder = item.parent_path();
    // A linear search instead of a set keeps the order of first appearance: /b/x, /a/y, /b/z give
    // /b, /a.
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
      folders.push_back(std::move(folder));
    }
  }
  return folders;
}

Result<void> check_program_name(std::string_view name) {
  // The URI set without "~" but with "+", so "g++" passes. "/" is in neither, which is what
  // refuses "bin/tool", and the front() tests rely on the empty check before them.
  const auto allowed = [](unsigned char c) { return (is_unreserved(c) && c != '~') || c == '+'; };
  const bool plain = !name.empty() && name.front() != '.' && name.front() != '-' &&
                     std::all_of(name.begin(), name.end(),
                                 [&](char c) { return allowed(static_cast<unsigned char>(c)); });
  if (!plain) return make_error(fmt::format("application `{}` is not a plain program name", name));
  return {};
}

}  // namespace capsule::opener::xdg
