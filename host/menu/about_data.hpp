#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace capsule::menu {

// Straight RGBA pixels, four bytes a pixel, rows top to bottom.
struct AboutIcon {
  std::vector<std::uint8_t> rgba;
  std::uint32_t width = 0;
  std::uint32_t height = 0;

  friend bool operator==(const AboutIcon&, const AboutIcon&) = default;
};

// What the About panel shows; an entry left out is taken from the application bundle where the
// system has it. Authors, comments, license and website are not shown on macOS.
struct AboutData {
  std::optional<std::string> name;
  std::optional<std::string> version;
  std::optional<std::string> short_version;
  std::optional<std::string> copyright;
  std::optional<std::string> credits;
  std::optional<std::vector<std::string>> authors;
  std::optional<std::string> comments;
  std::optional<std::string> license;
  std::optional<std::string> website;
  std::optional<AboutIcon> icon;

  friend bool operator==(const AboutData&, const AboutData&) = default;
};

}  // namespace capsule::menu
