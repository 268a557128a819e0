#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/file_lock.hpp"
#include "platform/appkit/data_folder.hpp"
#include "tests/appkit/app_fixture.hpp"

namespace capsule::appkit_test {
namespace {

using ::testing::StartsWith;

// The test program's identity, in the private home the test wrapper gives each test.
std::filesystem::path data_folder() {
  return platform::appkit::application_data_folder("com.keplow.capsule.test");
}

TEST(SoleCopy, TheFirstCopyHoldsItsPrivateDataFolder) {
  const char* home = std::getenv("HOME");
  ASSERT_NE(home, nullptr);
  EXPECT_THAT(data_folder().string(), StartsWith(home));
  // Left open to others by an earlier run.
  std::filesystem::create_directories(data_folder());
  ASSERT_EQ(::chmod(data_folder().c_str(), 0755), 0);
  auto claim = application().become_sole_copy();
  ASSERT_TRUE(claim) << claim.error().message;
  EXPECT_FALSE(claim->has_value());
  // Another holder, as a second process would be, finds the folder taken.
  auto second = FileLock::try_take(data_folder() / "instance.lock");
  ASSERT_TRUE(second) << second.error().message;
  EXPECT_FALSE(second->has_value());
  struct stat folder {};
  ASSERT_EQ(::stat(data_folder().c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
}

TEST(SoleCopy, AFolderHeldByAnotherCopyEndsThisOneNamingTheFolder) {
  auto other = FileLock::try_take(data_folder() / "instance.lock");
  ASSERT_TRUE(other) << other.error().message;
  ASSERT_TRUE(other->has_value());
  auto claim = application().become_sole_copy();
  ASSERT_TRUE(claim) << claim.error().message;
  ASSERT_TRUE(claim->has_value());
  EXPECT_EQ((*claim)->data_folder, data_folder().string());
}

TEST(SoleCopy, AnUnusableDataFolderIsAFailure) {
  std::filesystem::create_directories(data_folder().parent_path());
  // A file where the folder should be.
  std::ofstream(data_folder()) << "not a folder";
  auto claim = application().become_sole_copy();
  EXPECT_FALSE(claim);
}

}  // namespace
}  // namespace capsule::appkit_test
