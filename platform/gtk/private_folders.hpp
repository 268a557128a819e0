#pragma once

#include <string>

namespace capsule::platform::gtk {

// The application's own folders (website data and cache) open to its user alone: each is
// created 0700 if missing, or made 0700 (parents as the umask has them). A folder others cannot
// enter keeps everything below it from them, so start-up does not walk what is below, which
// grows with the cache; the folder is remembered for tighten_private_folders().
void make_private_folder(const std::string& path);

// A file of a private folder, created 0600 before the engine opens it, so that the files the
// engine derives from it (SQLite's journals) take that mode too.
void make_private_file(const std::string& path);

// Below every folder passed to make_private_folder, every folder made 0700 and every file
// 0600, whatever the umask the engine created them under; links are left alone. Run when the
// loop has ended.
void tighten_private_folders();

}  // namespace capsule::platform::gtk
