#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace capsule::platform::gtk {

// What the desktop entry of an installed application says about it.
struct InstalledApplication {
  std::string id;    // "org.gnome.TextEditor.desktop"
  std::string name;  // the name it shows: "Text Editor"
  std::string
      executable;  // the program its command line starts: "gnome-text-editor", "/usr/bin/vlc"
  bool opens_files = false;  // its command line takes paths
  bool opens_uris = false;   // its command line takes URIs
};

// The position in `installed` of the application that `requested` names: the one whose id is
// `requested` or `requested` + ".desktop"; failing that, those whose program's file name is
// `requested`; failing that, those that show `requested` as their name. Names are compared
// exactly. Refused when no rule fits, or when the first rule that fits fits several.
Result<std::size_t> choose_application(const std::vector<InstalledApplication>& installed,
                                       std::string_view requested);

// Refused when `application` cannot be handed `uri`: a file URI needs an application that
// takes paths or URIs, any other URI one that takes URIs.
Result<void> check_opens(const InstalledApplication& application, std::string_view uri);

}  // namespace capsule::platform::gtk
