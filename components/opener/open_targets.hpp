#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

// What the desktop is handed for an opener target: URIs, each of which reaches a program as one
// argument that it cannot read as an option.
namespace capsule::components::opener {

// A serialised URL as it is, an absolute path as its file URI. Anything else is refused: a
// target starting with "-" (an option, were it handed on as it is), one with a NUL (which would
// cut it short), and one that is neither a URL nor an absolute path.
Result<std::string> target_uri(std::string_view target);

// "file://" and the path with every byte but unreserved ones and "/" percent-encoded.
std::string file_uri(const std::filesystem::path& absolute);

// The folders that hold the items, each once, in the items' order.
std::vector<std::filesystem::path> containing_folders(
    const std::vector<std::filesystem::path>& items);

}  // namespace capsule::components::opener
