#include "platform/gtk/private_folders.hpp"

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include <glib.h>

#include "platform/gtk/gobject.hpp"

namespace capsule::platform::gtk {

namespace {

std::set<std::string>& private_folders() {
  static std::set<std::string> folders;
  return folders;
}

int tighten_entry(const char* path, const struct stat* status, int kind, struct FTW*) {
  if (kind == FTW_D || kind == FTW_DP) {
    if ((status->st_mode & 07777) != 0700) chmod(path, 0700);
  } else if (kind == FTW_F) {
    if ((status->st_mode & 07777) != 0600) chmod(path, 0600);
  }
  // Keep going past anything that vanished or cannot be changed.
  return 0;
}

void tighten(const std::string& folder) {
  // Physical walk: links are not followed; a folder is entered before its mode is lowered,
  // which only ever removes others' rights, never its owner's.
  nftw(folder.c_str(), tighten_entry, 16, FTW_PHYS);
}

}  // namespace

void make_private_folder(const std::string& path) {
  GCharPtr parent(g_path_get_dirname(path.c_str()));
  g_mkdir_with_parents(parent.get(), 0755);
  if (mkdir(path.c_str(), 0700) != 0) chmod(path.c_str(), 0700);
  private_folders().insert(path);
}

void make_private_file(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  fchmod(fd, 0600);
  close(fd);
}

void tighten_private_folders() {
  for (const std::string& folder : private_folders()) tighten(folder);
}

}  // namespace capsule::platform::gtk
