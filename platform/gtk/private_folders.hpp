#pragma once

#include <string>

namespace capsule::platform::gtk {

// The application's own folders (website data and cache) open to its user alone: each is
// created 0700 if missing (parents as the umask has them), and every folder below it is made
// 0700 and every file 0600, whatever the umask; links are left alone. Remembered, so that
// tighten_private_folders() can do it again for what the engine created meanwhile.
void make_private_folder(const std::string& path);

// A file of a private folder, created 0600 before the engine opens it, so that the files the
// engine derives from it (SQLite's journals) take that mode too.
void make_private_file(const std::string& path);

// Every folder passed to make_private_folder, once more.
void tighten_private_folders();

}  // namespace capsule::platform::gtk
