#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/result.hpp"

namespace capsule::platform {

// The desktop's own handlers for links and files. Safe from any thread; each call blocks until
// the program is started, not until it ends, and fails when no application fits or none can be
// started (a program that fails once it runs goes unreported). A started program is no child of
// this process: it runs in a session of its own with standard input, output and error on
// /dev/null, default signal handling and an empty signal mask, and gets each URI as one
// argument, without a shell.
class Desktop {
 public:
  virtual ~Desktop() = default;

  // Opens `uri` with the application the desktop chose for its scheme or, for a file URI, for
  // the file's type.
  virtual Result<void> open(const std::string& uri) = 0;

  // Opens `uri` with the installed application that `application` names. On Linux that is a
  // desktop entry, named by its id with or without ".desktop" ("org.gnome.TextEditor"),
  // failing that by the file name of the program it starts ("gnome-text-editor"), failing that
  // by the name it shows ("Text Editor"). A name that fits no application, or several by the
  // same rule, or one that cannot open such a URI, is refused.
  virtual Result<void> open_with(const std::string& application, const std::string& uri) = 0;

  // Asks the file manager to show the items (file URIs) selected. Fails when there is none, or
  // when it does not answer within a few seconds; macOS's Finder is asked without an answer, so
  // there it fails only when there is none or one is not a file URI.
  virtual Result<void> show_items(const std::vector<std::string>& uris) = 0;
};

// The running system's desktop.
std::shared_ptr<Desktop> system_desktop();

}  // namespace capsule::platform
