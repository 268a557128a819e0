#include "base/semver.hpp"

#include <gtest/gtest.h>

namespace capsule {
namespace {

TEST(SemVer, ParsesCoreVersion) {
  auto version = parse_semver("1.0.0");
  ASSERT_TRUE(version.ok()) << version.error().message;
  EXPECT_EQ(version->major, 1u);
  EXPECT_EQ(version->minor, 0u);
  EXPECT_EQ(version->patch, 0u);
  EXPECT_TRUE(version->pre_release.empty());
  EXPECT_TRUE(version->build.empty());
  EXPECT_EQ(version->to_string(), "1.0.0");
}

TEST(SemVer, ParsesPreReleaseAndBuild) {
  auto version = parse_semver("2.10.3-rc.1+build.5-x");
  ASSERT_TRUE(version.ok()) << version.error().message;
  EXPECT_EQ(version->pre_release, (std::vector<std::string>{"rc", "1"}));
  EXPECT_EQ(version->build, (std::vector<std::string>{"build", "5-x"}));
  EXPECT_EQ(version->to_string(), "2.10.3-rc.1+build.5-x");
}

TEST(SemVer, RefusesMalformedVersions) {
  for (const char* text :
       {"", "1", "1.0", "1.0.0.0", "01.0.0", "1.0.0-", "1.0.0-01", "1.0.0+", "1..0", "a.b.c",
        "1.0.0-a..b", "1.0.0-é", "18446744073709551616.0.0", " 1.0.0"}) {
    EXPECT_FALSE(parse_semver(text).ok()) << text;
  }
}

TEST(SemVer, BuildMetadataMayHaveLeadingZeros) { EXPECT_TRUE(parse_semver("1.0.0+001").ok()); }

}  // namespace
}  // namespace capsule
