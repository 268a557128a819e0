#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

// The programs the desktop opener starts, as argument vectors: element 0 is the program's
// absolute path, every other element reaches it as one argument, without a shell.
namespace capsule::opener::xdg {

using Argv = std::vector<std::string>;

inline constexpr std::string_view kXdgOpen = "/usr/bin/xdg-open";
inline constexpr std::string_view kDbusSend = "/usr/bin/dbus-send";

// `xdg-open TARGET`. xdg-open takes no "--", so a target it could read as an option (or one
// with a NUL, which would cut it short) is refused.
Result<Argv> open_argv(std::string_view target);
// `PROGRAM TARGET`, with the same refusals.
Result<Argv> open_with_argv(const std::filesystem::path& program, std::string_view target);

// The freedesktop file manager's ShowItems call through dbus-send, waiting for the reply so
// that a missing file manager shows in the exit status.
Argv show_items_argv(const std::vector<std::filesystem::path>& items);
// "file://" and the path with every byte but unreserved ones and "/" percent-encoded, so the
// URI holds no "," (dbus-send's list separator).
std::string file_uri(const std::filesystem::path& absolute);
// The folders that hold the items, each once, in the items' order.
std::vector<std::filesystem::path> containing_folders(
    const std::vector<std::filesystem::path>& items);

// An application is named by a plain program name: letters, digits, ".", "_", "+" and "-", not
// starting with "." or "-". Paths are refused.
Result<void> check_program_name(std::string_view name);

}  // namespace capsule::opener::xdg
