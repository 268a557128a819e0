#pragma once

#include <filesystem>
#include <optional>

#include "base/result.hpp"

namespace capsule {

// An exclusive advisory lock (flock) on one file, held while the object lives and by no
// child process. Two holders conflict even inside one process, as each opens the file anew.
class FileLock {
 public:
  // Creates the file (mode 0600) and its folder (mode 0700) when missing and locks it without
  // waiting. Empty when another holder has it; an error when the file cannot be opened or
  // locked, or is a symbolic link.
  static Result<std::optional<FileLock>> try_take(const std::filesystem::path& file);

  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

 private:
  explicit FileLock(int descriptor) : descriptor_(descriptor) {}

  int descriptor_ = -1;
};

}  // namespace capsule
