/*
 * Covers page zoom from the arithmetic of steps to the file that keeps the level. The first tests
 * work on plain integers and text; the file tests then write a level, read it back and look at the
 * file's mode and its folder. One rule runs through the reading side: whatever does not hold a
 * valid level reads as actual size, 100, and not as an error.
 */
#include "platform/page_zoom.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace capsule::platform {
namespace {

TEST(PageZoom, StepsInAndOutFromAnyLevel) {
  struct Case {
    int from, in, out;
  } cases[] = {
      {100, 110, 90},  {30, 50, 30},  // the smallest step stays
      {300, 300, 240},                // and the largest
      {115, 120, 110},                // between steps: the neighbours
      {67, 80, 50},    {10, 30, 30},  // out of the range: into it
      {400, 300, 300},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zoomed(c.from, ZoomStep::in), c.in) << c.from;
    EXPECT_EQ(zoomed(c.from, ZoomStep::out), c.out) << c.from;
    EXPECT_EQ(zoomed(c.from, ZoomStep::actual_size), kActualSize) << c.from;
  }
}

// At either end of the scale zoomed() returns its argument, which is what stops each loop.
TEST(PageZoom, WalksEveryStepBothWays) {
  std::vector<int> down{kActualSize};
  while (zoomed(down.back(), ZoomStep::out) != down.back()) {
    down.push_back(zoomed(down.back(), ZoomStep::out));
  }
  std::vector<int> up{kActualSize};
  while (zoomed(up.back(), ZoomStep::in) != up.back())
    up.push_back(zoomed(up.back(), ZoomStep::in));
  // The way down runs from 100 to the smallest step, so it is reversed; the way up also starts at
  // 100, and skipping its first entry keeps 100 from appearing twice.
  std::vector<int> walked(down.rbegin(), down.rend());
  walked.insert(walked.end(), up.begin() + 1, up.end());
  EXPECT_EQ(walked, std::vector<int>(std::begin(kZoomSteps), std::end(kZoomSteps)));
}

// One trailing newline is optional and nothing else may surround the digits. Both ends of the
// range, 30 and 300, are accepted, and a level between steps such as 115 is kept, not rounded.
TEST(PageZoom, StateIsAPercentageOrElseActualSize) {
  struct Case {
    const char* text;
    int percent;
  } cases[] = {
      {"110\n", 110},
      {"110", 110},
      {"30\n", 30},
      {"300\n", 300},
      {"115\n", 115},
      // Damaged: actual size.
      {"", 100},
      {"\n", 100},
      {"29\n", 100},
      {"301\n", 100},
      {"-110\n", 100},
      {"+110\n", 100},
      {" 110\n", 100},
      {"110 \n", 100},
      {"110\n\n", 100},
      {"1.5\n", 100},
      {"110%\n", 100},
      {"99999999999999999999\n", 100},
      {"zoom\n", 100},
  };
  for (const Case& c : cases)
    EXPECT_EQ(parse_zoom_state(c.text), c.percent) << '"' << c.text << '"';
  for (const int step : kZoomSteps) EXPECT_EQ(parse_zoom_state(format_zoom_state(step)), step);
}

// Gives each test its own new folder, with file_ naming a state file that does not exist until a
// test creates it.
class ZoomStateFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "zoom-state-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs a buffer it can change, and folder_
    // is taken from it afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    file_ = folder_ / "page-zoom";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // the next read.
  void put(const std::string& bytes) { std::ofstream(file_, std::ios::binary) << bytes; }

  std::filesystem::path folder_;
  std::filesystem::path file_;
};

TEST_F(ZoomStateFile, KeepsTheLevelForTheUserAlone) {
  // No file yet, so actual size.
  EXPECT_EQ(read_zoom_state(file_), kActualSize);
  ASSERT_TRUE(write_zoom_state(file_, 133));
  EXPECT_EQ(read_zoom_state(file_), 133);
  ASSERT_TRUE(write_zoom_state(file_, 80));
  EXPECT_EQ(read_zoom_state(file_), 80);
  struct stat status {};
  ASSERT_EQ(::stat(file_.c_str(), &status), 0);
  // The mask drops the file type bits and keeps the permission and set-id bits.
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  // The state file is the only entry left after two writes; no helper file may remain.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
}

TEST_F(ZoomStateFile, ALooseFileLeftBehindIsTightened) {
  put("90\n");
  std::filesystem::permissions(file_, std::filesystem::perms(0644));
  // A file already stands at the state file's name plus ".new", with junk in it and readable by
  // others. Neither its content nor its mode may reach the saved state.
  std::filesystem::path fresh = file_;
  fresh += ".new";
  std::ofstream(fresh) << "junk";
  std::filesystem::permissions(fresh, std::filesystem::perms(0644));
  ASSERT_TRUE(write_zoom_state(file_, 110));
  struct stat status {};
  ASSERT_EQ(::stat(file_.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  EXPECT_EQ(read_zoom_state(file_), 110);
}

TEST_F(ZoomStateFile, WhatCannotBeReadAsALevelIsActualSize) {
  // The file starts with a valid "150" line but goes on for 64 more bytes, so the leading part
  // alone must not be taken as the level.
  put("150\n" + std::string(64, '0'));
  EXPECT_EQ(read_zoom_state(file_), kActualSize);
  std::filesystem::remove(file_);
  std::filesystem::create_directory(file_);
  EXPECT_EQ(read_zoom_state(file_), kActualSize);
  std::filesystem::remove(file_);
  ASSERT_EQ(::mkfifo(file_.c_str(), 0600), 0);
  EXPECT_EQ(read_zoom_state(file_), kActualSize);  // and does not wait for a writer
  std::filesystem::remove(file_);
  // The link's target holds a valid 200, so reading 100 shows that the link is not followed.
  std::filesystem::path elsewhere = folder_ / "elsewhere";
  std::ofstream(elsewhere) << "200\n";
  std::filesystem::create_symlink(elsewhere, file_);
  EXPECT_EQ(read_zoom_state(file_), kActualSize);
}

TEST_F(ZoomStateFile, AFolderThatCannotBeWrittenKeepsTheOldLevel) {
  ASSERT_TRUE(write_zoom_state(file_, 120));
  EXPECT_FALSE(write_zoom_state(folder_ / "missing" / "page-zoom", 150));
  // Root can write whatever the folder's mode says, so this part would fail under root.
  if (::geteuid() != 0) {
    std::filesystem::permissions(folder_, std::filesystem::perms(0500));
    EXPECT_FALSE(write_zoom_state(file_, 150));
    // Write permission must be back before TearDown, which could not remove the file otherwise.
    std::filesystem::permissions(folder_, std::filesystem::perms(0700));
  }
  EXPECT_EQ(read_zoom_state(file_), 120);
}

}  // namespace
}  // namespace capsule::platform
