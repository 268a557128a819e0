/*
 * Takes an exclusive flock without waiting and ties it to the descriptor that a FileLock owns, so
 * closing the descriptor gives the lock up. try_take prepares the folder, then opens, restricts
 * and locks the file, in that order.
 */
#include "base/file_lock.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace capsule {

namespace {

// Reads errno, so call it before anything else can overwrite the failed call's value.
Error system_error(std::string_view what, const std::filesystem::path& path) {
  return make_error(fmt::format("cannot {} {}: {}", what, path.string(), std::strerror(errno)));
}

Result<void> make_folder(const std::filesystem::path& folder) {
  if (folder.empty()) return {};
  std::error_code error;
  std::filesystem::create_directories(folder.parent_path(), error);
  if (error)
    return make_error(fmt::format("cannot create {}: {}", folder.string(), error.message()));
  // Mode 0700 is requested for the last folder only, and one that already exists keeps its mode.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return system_error("create", folder);
  return {};
}

}  // namespace

Result<std::optional<FileLock>> FileLock::try_take(const std::filesystem::path& file) {
  if (auto made = make_folder(file.parent_path()); !made) return made.error();
  const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (descriptor < 0) return system_error("open", file);
  // From here on the object owns the descriptor, so each early return closes it.
  FileLock lock(descriptor);
  // A file left by an older run may be wider open.
  if (::fchmod(descriptor, 0600) != 0) return system_error("restrict", file);
  int locked = 0;
  do {
    // A signal can interrupt the call without deciding anything, so it is repeated.
    locked = ::flock(descriptor, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked == 0) return std::optional<FileLock>(std::move(lock));
  if (errno == EWOULDBLOCK) return std::optional<FileLock>();
  return system_error("lock", file);
}

// Leaves -1 behind so that the moved-from object does not close the descriptor.
FileLock::FileLock(FileLock&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  // The lock this object held passes to `other` and lasts until that object is destroyed.
  std::swap(descriptor_, other.descriptor_);
  return *this;
}

FileLock::~FileLock() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace capsule
