/*
 * Runs menu titles through the three readings of their "&" markers: the text shown, the GTK form
 * with "_" as marker, and the character marked. Escaping is then checked as the inverse of
 * display.
 */
#include "platform/mnemonic.hpp"

#include <gtest/gtest.h>

namespace capsule::platform {
namespace {

TEST(Mnemonic, TitlesAsShownInGtkSyntaxAndTheirMarkedCharacter) {
  struct Case {
    const char* title;
    const char* shown;
    const char* gtk;
    // One byte only: for the last case it is 0xE7, the first byte of the UTF-8 character after the
    // marker.
    std::optional<char> marked;
  } cases[] = {
      {"&Copy", "Copy", "_Copy", 'C'},
      {"Cu&t", "Cut", "Cu_t", 't'},
      {"C&lose Window", "Close Window", "C_lose Window", 'l'},
      {"Undo", "Undo", "Undo", std::nullopt},
      {"Tom && Jerry", "Tom & Jerry", "Tom & Jerry", std::nullopt},
      // "&&" pairs from the left, so the third "&" marks the S.
      {"&&&Save", "&Save", "&_Save", 'S'},
      {"&&&&", "&&", "&&", std::nullopt},
      {"snake_case", "snake_case", "snake__case", std::nullopt},
      {"_&File", "_File", "___File", 'F'},
      {"a__b&&c", "a__b&c", "a____b&c", std::nullopt},
      {"&Save &As", "Save As", "_Save _As", 'S'},
      // A marker with nothing after it marks nothing.
      {"Save&", "Save", "Save", std::nullopt},
      {"&", "", "", std::nullopt},
      {"", "", "", std::nullopt},
      {"云舟&纪事", "云舟纪事", "云舟_纪事", '\xE7'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(display_title(c.title), c.shown);
    // A literal "_" is doubled, so "_&File" becomes "__" for the text and "_" for the marker:
    // "___File".
    EXPECT_EQ(with_mnemonic_marker(c.title, '_'), c.gtk);
    // With two markers the first one counts: "&Save &As" gives S.
    EXPECT_EQ(marked_character(c.title), c.marked);
  }
}

TEST(Mnemonic, EscapedTextIsShownAsItStands) {
  for (const char* text : {"R&D", "&&", "a_b&", "&_&", "云舟纪事", ""}) {
    EXPECT_EQ(display_title(escape_mnemonic_markers(text)), text) << text;
    EXPECT_EQ(marked_character(escape_mnemonic_markers(text)), std::nullopt) << text;
  }
  EXPECT_EQ(escape_mnemonic_markers("R&D"), "R&&D");
}

}  // namespace
}  // namespace capsule::platform
