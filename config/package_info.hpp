/*
 * Describes the application package; the text behind its string_view fields must outlive the
 * struct.
 */
#pragma once

#include <string>
#include <string_view>

#include "base/semver.hpp"

namespace capsule::config {

struct PackageInfo {
  std::string name;
  SemVer version;
  std::string_view authors;
  std::string_view description;
  std::string_view package_name;
};

}  // namespace capsule::config
