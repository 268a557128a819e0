/*
 * Compares what make_app_context returns with the literal values built into the program, down to
 * the fields that must stay unset. Each test builds its own context, so they share no state.
 * Several checks tie parts of the record to each other, such as the window's URL to the
 * development URL and the package name to the window title, so those have to be changed together.
 */
#include "config/context.hpp"

#include <gtest/gtest.h>

namespace capsule::config {
namespace {

TEST(Context, RecordHoldsTheCompiledInValues) {
  const AppContext context = make_app_context();
  const Config& config = context.config;
  EXPECT_EQ(config.product_name, "云舟纪事");
  // Sizes count UTF-8 bytes and not characters: four characters of three bytes each make 12.
  EXPECT_EQ(config.product_name->size(), 12u);
  EXPECT_EQ(config.version, "1.0.0");
  EXPECT_EQ(config.identifier, "com.keplow.capsule");
  EXPECT_EQ(config.identifier.size(), 18u);
  EXPECT_FALSE(config.main_executable_name);
  EXPECT_TRUE(config.component_settings.empty());

  EXPECT_FALSE(config.app.tray_icon);
  EXPECT_FALSE(config.app.macos_private_api);
  EXPECT_FALSE(config.app.with_global_page_api);
  EXPECT_FALSE(config.app.linux_app_id);

  const SecurityConfig& security = config.app.security;
  EXPECT_FALSE(security.csp);
  EXPECT_FALSE(security.dev_csp);
  EXPECT_FALSE(security.freeze_prototype);
  EXPECT_EQ(security.policy_rewrite_switch, PolicyRewriteSwitch{false});
  EXPECT_FALSE(security.file_serving_scheme.enable);
  EXPECT_TRUE(security.file_serving_scheme.scope.allow.empty());
  EXPECT_TRUE(std::holds_alternative<BrownfieldPattern>(security.pattern));
  EXPECT_TRUE(security.capabilities.empty());
  EXPECT_FALSE(security.extra_response_headers);

  EXPECT_TRUE(config.packaging.active);
  EXPECT_EQ(config.packaging.targets, "all");
  EXPECT_EQ(
      config.packaging.icons,
      (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                                "icons/icon.icns", "icons/icon.ico"}));
  EXPECT_FALSE(config.packaging.publisher);
  EXPECT_FALSE(config.packaging.copyright);
}

// Starts from a default WindowConfig, sets the seven fields and compares the whole structure, so a
// change to an eighth field fails as well.
TEST(Context, MainWindowDiffersFromTheDefaultsInSevenFields) {
  const AppContext context = make_app_context();
  ASSERT_EQ(context.config.app.windows.size(), 1u);
  const WindowConfig& window = context.config.app.windows.front();

  WindowConfig expected;
  const auto* url = std::get_if<ExternalUrl>(&window.url);
  // Must be fatal, because the pointer is dereferenced in the lines that follow.
  ASSERT_NE(url, nullptr);
  EXPECT_TRUE(url->url.scheme == "https" || url->url.scheme == "http");
  EXPECT_EQ(url->url.pathname(), "/");
  // Copied from the window under test, so the comparison below says nothing about the URL. The
  // scheme and path checks above and the development URL check below cover it.
  expected.url = window.url;
  expected.center = true;
  expected.width = 1200;
  expected.height = 800;
  expected.min_width = 375;
  expected.min_height = 600;
  expected.title = "云舟纪事";
  EXPECT_EQ(window, expected);

  const auto& build = context.config.build;
  ASSERT_TRUE(build.development_url);
  EXPECT_EQ(*build.development_url, url->url);
  ASSERT_TRUE(build.frontend_location);
  // std::get throws when the variant holds another alternative, which also fails the test.
  EXPECT_EQ(std::get<FrontendDirectory>(*build.frontend_location).path, "../dist");
}

TEST(Context, PackageInformationAndIcon) {
  const AppContext context = make_app_context();
  const PackageInfo& package = context.package_info;
  EXPECT_EQ(package.name, context.config.app.windows.front().title);
  EXPECT_EQ(package.version, (SemVer{1, 0, 0, {}, {}}));
  EXPECT_EQ(package.authors, "keplow");
  EXPECT_EQ(package.description, "云舟纪事 · AI 时间胶囊");
  // In bytes: 12 for the four leading characters, 2 for the middle dot, 2 for "AI", 12 for the
  // last four characters and 3 spaces make 31.
  EXPECT_EQ(package.description.size(), 31u);
  EXPECT_EQ(package.package_name, "keplow");

  EXPECT_EQ(context.default_window_icon.width, 32u);
  EXPECT_EQ(context.default_window_icon.height, 32u);
  // 32 by 32 pixels at four bytes each make 4096.
  EXPECT_EQ(context.default_window_icon.rgba.size(), 4096u);
  EXPECT_FALSE(context.app_icon);
  EXPECT_FALSE(context.global_page_api_scripts);
  ASSERT_TRUE(context.assets);
}

// Equal addresses prove more than equal pixels would: both contexts view one block of memory,
// which must outlive them.
TEST(Context, IsTheSameOnEveryConstruction) {
  const AppContext first = make_app_context();
  const AppContext second = make_app_context();
  EXPECT_EQ(first.config.app.windows, second.config.app.windows);
  // The icon is referenced from the program image, not copied.
  EXPECT_EQ(first.default_window_icon.rgba.data(), second.default_window_icon.rgba.data());
}

}  // namespace
}  // namespace capsule::config
