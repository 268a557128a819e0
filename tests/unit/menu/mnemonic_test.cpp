#include "host/menu/mnemonic.hpp"

#include <gtest/gtest.h>

namespace capsule::menu {
namespace {

TEST(Mnemonic, DisplayForm) {
  struct Case {
    const char* title;
    const char* display;
  } cases[] = {
      {"&Copy", "Copy"},
      {"Cu&t", "Cut"},
      {"C&lose Window", "Close Window"},
      {"Undo", "Undo"},
      {"Tom && Jerry", "Tom & Jerry"},
      // "&&" pairs from the left, so the third "&" marks the S.
      {"&&&Save", "&Save"},
      {"&&&&", "&&"},
      {"snake_case", "snake_case"},
      // A marker with nothing after it marks nothing.
      {"Save&", "Save"},
      {"&", ""},
      {"", ""},
      {"云舟&纪事", "云舟纪事"},
  };
  for (const auto& c : cases) EXPECT_EQ(display_title(c.title), c.display) << c.title;
}

TEST(Mnemonic, EscapedTextIsShownAsItStands) {
  for (const char* text : {"R&D", "&&", "a_b&", "&_&", "云舟纪事", ""}) {
    EXPECT_EQ(display_title(escape_mnemonic_markers(text)), text) << text;
  }
  EXPECT_EQ(escape_mnemonic_markers("R&D"), "R&&D");
}

}  // namespace
}  // namespace capsule::menu
