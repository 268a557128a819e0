/*
 * Steps a zoom percentage along a fixed ascending table and keeps it in a small text file. Reading
 * reports no error: whatever goes wrong, from opening to parsing, yields actual size. Writing
 * fills a sibling file and renames it over the real one, and reports success only when each step
 * succeeded.
 */
#include "platform/page_zoom.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <iterator>

namespace capsule::platform {

namespace {

constexpr int kSmallest = std::begin(kZoomSteps)[0];
constexpr int kLargest = std::end(kZoomSteps)[-1];

// Longer than any state the program writes: "300\n".
constexpr std::size_t kLongestState = 16;

bool write_all(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

int zoomed(int percent, ZoomStep step) {
  switch (step) {
    case ZoomStep::in: {
      // The first step strictly above the level, so 100 gives 110 and an in-between 105 gives 110
      // too.
      const auto* next = std::upper_bound(std::begin(kZoomSteps), std::end(kZoomSteps), percent);
      return next == std::end(kZoomSteps) ? kLargest : *next;
    }
    case ZoomStep::out: {
      // The first step not below the level; the one before it is strictly smaller, so both 105 and
      // 110 give 100.
      const auto* at = std::lower_bound(std::begin(kZoomSteps), std::end(kZoomSteps), percent);
      return at == std::begin(kZoomSteps) ? kSmallest : *std::prev(at);
    }
    case ZoomStep::actual_size:
      break;
  }
  return kActualSize;
}

int parse_zoom_state(std::string_view text) {
  if (text.ends_with('\n')) text.remove_suffix(1);
  int percent = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), percent);
  // The number must use up the text, so "110%" or a second newline is rejected; from_chars itself
  // takes no leading space or plus sign.
  const bool whole = error == std::errc() && end == text.data() + text.size();
  return whole && percent >= kSmallest && percent <= kLargest ? percent : kActualSize;
}

std::string format_zoom_state(int percent) { return std::to_string(percent) + '\n'; }

int read_zoom_state(const std::filesystem::path& file) {
  // Not blocking on a pipe put in its place: only a regular file is read.
  const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (descriptor < 0) return kActualSize;
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(descriptor);
    return kActualSize;
  }
  // The one byte beyond the limit tells a file that is too long from one that just fits.
  std::array<char, kLongestState + 1> buffer{};
  std::size_t length = 0;
  ssize_t got = 0;
  while (length < buffer.size()) {
    got = ::read(descriptor, buffer.data() + length, buffer.size() - length);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    length += static_cast<std::size_t>(got);
  }
  ::close(descriptor);
  if (got < 0 || length > kLongestState) return kActualSize;
  return parse_zoom_state(std::string_view(buffer.data(), length));
}

bool write_zoom_state(const std::filesystem::path& file, int percent) {
  std::filesystem::path fresh = file;
  // In the same directory, so that the rename stays within one filesystem, where it replaces the
  // old file atomically.
  fresh += ".new";
  const int descriptor =
      ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (descriptor < 0) return false;
  // A file left by an earlier run keeps the mode it was made with.
  const bool written =
      ::fchmod(descriptor, 0600) == 0 && write_all(descriptor, format_zoom_state(percent));
  // Closing can be the first call to report a failed write, so its result counts before the
  // rename.
  const bool closed = ::close(descriptor) == 0;
  if (written && closed && std::rename(fresh.c_str(), file.c_str()) == 0) return true;
  ::unlink(fresh.c_str());
  return false;
}

}  // namespace capsule::platform
