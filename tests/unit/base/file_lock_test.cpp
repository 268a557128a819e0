/*
 * Exercises an exclusive file lock against a real temporary folder. A take has three outcomes: an
 * error, an empty optional when someone else holds the lock, or a lock that lasts until its object
 * is destroyed or reset. The tests cover file modes, handover by move, child processes and
 * symbolic links.
 */
#include "base/file_lock.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace capsule {
namespace {

namespace fs = std::filesystem;

class FileLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "file-lock-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the pattern then holds the real folder name.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
  }
  void TearDown() override { fs::remove_all(root); }

  static mode_t mode_of(const fs::path& path) {
    // lstat looks at the entry itself, not at what a link points to; the mask drops the file type
    // bits.
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
  }

  fs::path root;
};

TEST_F(FileLockTest, CreatesThePrivateFileAndFolderItLocks) {
  const fs::path file = root / "data" / "app" / "lock";
  auto lock = FileLock::try_take(file);
  ASSERT_TRUE(lock) << lock.error().message;
  EXPECT_TRUE(lock->has_value());
  EXPECT_EQ(mode_of(file), 0600u);
  EXPECT_EQ(mode_of(file.parent_path()), 0700u);
}

TEST_F(FileLockTest, NarrowsAFileLeftWiderOpen) {
  const fs::path file = root / "lock";
  std::fclose(std::fopen(file.c_str(), "w"));
  // Sets the mode explicitly, since the one fopen gives depends on the umask.
  ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
  auto lock = FileLock::try_take(file);
  ASSERT_TRUE(lock && lock->has_value());
  EXPECT_EQ(mode_of(file), 0600u);
}

TEST_F(FileLockTest, OneHolderAtATimeUntilItLetsGo) {
  const fs::path file = root / "lock";
  auto first = FileLock::try_take(file);
  ASSERT_TRUE(first && first->has_value());
  // Refused even within the same process, and reported as an empty optional, not as an error.
  auto second = FileLock::try_take(file);
  ASSERT_TRUE(second) << second.error().message;
  EXPECT_FALSE(second->has_value());

  FileLock moved = std::move(**first);
  // Destroying the moved-from object must not release the lock.
  first->reset();
  EXPECT_FALSE(FileLock::try_take(file)->has_value()) << "the moved lock still holds";
  { FileLock gone = std::move(moved); }
  EXPECT_TRUE(FileLock::try_take(file)->has_value());
}

TEST_F(FileLockTest, AChildProcessDoesNotKeepTheLock) {
  const fs::path file = root / "lock";
  auto lock = FileLock::try_take(file);
  ASSERT_TRUE(lock && lock->has_value());
  // The child waits on its input until it is closed, so it lives while the lock goes.
  FILE* child = ::popen("cat", "w");
  ASSERT_NE(child, nullptr);
  // A descriptor inherited by the child could keep the lock alive, so the second take has to come
  // before pclose, while cat is still running.
  lock->reset();
  auto again = FileLock::try_take(file);
  ::pclose(child);
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->has_value());
}

TEST_F(FileLockTest, RefusesASymbolicLink) {
  const fs::path target = root / "elsewhere";
  const fs::path file = root / "lock";
  fs::create_symlink(target, file);
  auto lock = FileLock::try_take(file);
  ASSERT_FALSE(lock);
  EXPECT_NE(lock.error().message.find(file.string()), std::string::npos) << lock.error().message;
  // The link dangles, so a target that exists now would mean the file had been created through it.
  EXPECT_FALSE(fs::exists(target));
}

}  // namespace
}  // namespace capsule
