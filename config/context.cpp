/*
 * Assembles the application context from compiled-in constants. One main window and the
 * development URL both point at the service URL, and the icon, assets and permission set come from
 * embedded data. A service URL or version that does not parse goes to fatal, so a caller never
 * receives a half-built context.
 */
#include "config/context.hpp"

#include <fmt/format.h>

#include "base/fatal.hpp"
#include "compiled_values.hpp"
#include "default_window_icon.hpp"

namespace capsule::config {

namespace {

constexpr std::string_view kAuthors = "keplow";
constexpr std::string_view kDescription = "云舟纪事 · AI 时间胶囊";
constexpr std::string_view kPackageName = "keplow";
constexpr std::uint32_t kIconSide = 32;

// 32 * 32 pixels of 4 bytes make 4096 bytes; icon data of another size stops the build.
static_assert(embedded::default_window_icon.size() == kIconSide * kIconSide * 4,
              "the default window icon must be 32 x 32 RGBA");

Url parse_service_url() {
  auto url = parse_url(compiled::kServiceUrl);
  if (!url)
    fatal(fmt::format("invalid service URL `{}`: {}", compiled::kServiceUrl, url.error().message));
  return std::move(*url);
}

// The starting size of 1200 x 800 lies above the minimum of 375 x 600; keep it so when changing
// either.
WindowConfig main_window() {
  WindowConfig window;
  window.url = ExternalUrl{parse_service_url()};
  window.center = true;
  window.width = 1200;
  window.height = 800;
  window.min_width = 375;
  window.min_height = 600;
  window.title = kProductName;
  return window;
}

}  // namespace

AppContext make_app_context() {
  Config config;
  config.product_name = kProductName;
  config.version = kVersion;
  config.identifier = kIdentifier;

  config.app.windows.push_back(main_window());

  config.build.development_url = parse_service_url();
  config.build.frontend_location = FrontendDirectory{"../dist"};

  config.packaging.active = true;
  config.packaging.targets = "all";
  config.packaging.icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                            "icons/icon.icns", "icons/icon.ico"};

  // The config holds the version as plain text, while PackageInfo takes the parsed form, so a
  // malformed constant is caught here.
  auto version = parse_semver(kVersion);
  if (!version) fatal(fmt::format("invalid version `{}`: {}", kVersion, version.error().message));
  PackageInfo package{kProductName, std::move(*version), kAuthors, kDescription, kPackageName};

  // Image only refers to these bytes, which works because the embedded array lives as long as the
  // program.
  const auto* pixels = reinterpret_cast<const std::uint8_t*>(embedded::default_window_icon.data());
  Image icon{{pixels, embedded::default_window_icon.size()}, kIconSide, kIconSide};

  auto assets = std::make_shared<const assets::AssetStore>(assets::embedded_assets());

  // Values follow the member order of AppContext; the two empty ones are app_icon and
  // global_page_api_scripts.
  return AppContext{std::move(config), std::move(package), icon,
                    std::nullopt,      std::nullopt,       permissions::compiled_permission_set(),
                    std::move(assets)};
}

}  // namespace capsule::config
