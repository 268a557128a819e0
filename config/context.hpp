#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "assets/asset_store.hpp"
#include "config/image.hpp"
#include "config/package_info.hpp"
#include "config/permissions/compiled_permission_set.hpp"
#include "config/record.hpp"

namespace capsule::config {

// Everything the application is built from, made once at start-up and read-only afterwards.
struct AppContext {
  Config config;
  PackageInfo package_info;
  Image default_window_icon;
  std::optional<Image> app_icon;
  std::optional<std::string> global_page_api_scripts;
  permissions::PermissionSet permissions;
  std::shared_ptr<const assets::AssetStore> assets;
};

using ContextConstructor = std::function<AppContext()>;

// Builds the context from the compiled-in values; a value that fails to parse is fatal.
AppContext make_app_context();

inline constexpr const char* kProductName = "云舟纪事";
inline constexpr const char* kIdentifier = "com.keplow.capsule";
inline constexpr const char* kVersion = "1.0.0";

}  // namespace capsule::config
