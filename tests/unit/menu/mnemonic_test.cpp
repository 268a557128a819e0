#include "host/menu/mnemonic.hpp"

#include <gtest/gtest.h>

namespace capsule::menu {
namespace {

TEST(Mnemonic, DisplayAndUnderscoreForms) {
  struct Case {
    const char* title;
    const char* display;
    const char* underscore;
  } cases[] = {
      {"&Copy", "Copy", "_Copy"},
      {"Cu&t", "Cut", "Cu_t"},
      {"C&lose Window", "Close Window", "C_lose Window"},
      {"Undo", "Undo", "Undo"},
      {"Tom && Jerry", "Tom & Jerry", "Tom & Jerry"},
      // "&&" pairs from the left, so the third "&" marks the S.
      {"&&&Save", "&Save", "&_Save"},
      {"&&&&", "&&", "&&"},
      {"snake_case", "snake_case", "snake__case"},
      {"_&File", "_File", "___File"},
      // A marker with nothing after it marks nothing.
      {"Save&", "Save", "Save"},
      {"&", "", ""},
      {"", "", ""},
      {"云舟&纪事", "云舟纪事", "云舟_纪事"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(display_title(c.title), c.display) << c.title;
    EXPECT_EQ(underscore_mnemonic_label(c.title), c.underscore) << c.title;
  }
}

TEST(Mnemonic, EscapedTextIsShownAsItStands) {
  for (const char* text : {"R&D", "&&", "a_b&", "&_&", "云舟纪事", ""}) {
    EXPECT_EQ(display_title(escape_mnemonic_markers(text)), text) << text;
  }
  EXPECT_EQ(escape_mnemonic_markers("R&D"), "R&&D");
  EXPECT_EQ(underscore_mnemonic_label(escape_mnemonic_markers("a_b&c")), "a__b&c");
}

}  // namespace
}  // namespace capsule::menu
