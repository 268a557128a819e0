/*
 * Gives a test a private folder on disk that lives as long as the object, so files made through it
 * need no separate clean-up.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace capsule::components::opener::testing {

// A fresh folder, by its canonical path, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "opener-test-XXXXXX").string();
    // mkdtemp writes the name it picked into the pattern's own buffer, so afterwards the pattern
    // is the real path and can be resolved.
    const char* made = mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    path_ = std::filesystem::canonical(pattern);
  }
  ~TempFolder() {
    // The overload that takes an error code keeps a failed removal from throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  // An empty file, created with its folders.
  std::filesystem::path file(const std::string& name) const {
    const auto file_path = path_ / name;
    std::filesystem::create_directories(file_path.parent_path());
    std::FILE* f = std::fopen(file_path.c_str(), "w");
    EXPECT_NE(f, nullptr);
    if (f != nullptr) std::fclose(f);
    return file_path;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace capsule::components::opener::testing
