/*
 * Checks the change from ampersand markers to GTK mnemonics, where a marker becomes `_`, `&&`
 * becomes a plain `&`, and a literal `_` is doubled.
 */
#include "platform/gtk/mnemonic.hpp"

#include <gtest/gtest.h>

namespace capsule::platform::gtk {
namespace {

TEST(UnderscoreMnemonic, TurnsAmpersandMarkersIntoGtkSyntax) {
  // `_&File` gets three underscores: two for the literal one, one for the marker.
  const std::pair<const char*, const char*> cases[] = {
      {"&Copy", "_Copy"},
      {"Cu&t", "Cu_t"},
      {"C&lose Window", "C_lose Window"},
      {"Undo", "Undo"},
      {"Tom && Jerry", "Tom & Jerry"},
      // "&&" pairs from the left, so the third "&" marks the S.
      {"&&&Save", "&_Save"},
      {"&&&&", "&&"},
      {"snake_case", "snake__case"},
      {"_&File", "___File"},
      {"Save&", "Save"},
      {"&", ""},
      {"", ""},
      {"云舟&纪事", "云舟_纪事"},
      {"a__b&&c", "a____b&c"},
  };
  for (const auto& [title, expected] : cases) {
    EXPECT_EQ(underscore_mnemonic(title), expected) << title;
  }
}

}  // namespace
}  // namespace capsule::platform::gtk
