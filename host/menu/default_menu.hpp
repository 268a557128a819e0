#pragma once

#include <optional>
#include <string_view>

#include "messages/catalogue.hpp"
#include "platform/menu.hpp"

namespace capsule::host::menu {

// What the default menu needs of the package information.
struct PackageInfoView {
  std::string_view name;
  std::string_view version;  // written out as a version text, "1.0.0"
};

// What it needs of the configuration record's bundle settings.
struct BundleInfoView {
  std::optional<std::string_view> publisher;
  std::optional<std::string_view> copyright;
};

// The application menu (named after the package), then File, Edit, View, Window and Help, titled
// in the catalogue's language, in the platform's own model. `system_app_name` is the name the
// system reports for the running application; it goes into the About, Hide and Quit titles, which
// are trimmed when it is empty.
platform::Menu default_menu(const PackageInfoView& package, std::string_view system_app_name,
                            const BundleInfoView& bundle, const messages::Catalogue& words);

}  // namespace capsule::host::menu
