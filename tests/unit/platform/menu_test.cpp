/*
 * Checks that a submenu is found by identifier as an index into the menu's list, the first match
 * winning, with no value when nothing matches.
 */
#include "platform/menu.hpp"

#include <gtest/gtest.h>

namespace capsule::platform {
namespace {

TEST(FindSubmenu, TheFirstSubmenuCarryingTheIdentifier) {
  Menu menu;
  for (const char* identifier : {"", "__shell_window_menu__", "", "__shell_window_menu__"}) {
    Submenu submenu;
    // Left unset here, so the search for "" below must miss.
    if (*identifier != '\0') submenu.identifier = identifier;
    menu.submenus.push_back(std::move(submenu));
  }
  EXPECT_EQ(find_submenu(menu, kWindowMenuId), 1u);
  EXPECT_EQ(find_submenu(menu, kHelpMenuId), std::nullopt);
  EXPECT_EQ(find_submenu(menu, ""), std::nullopt);
  EXPECT_EQ(find_submenu(Menu{}, kWindowMenuId), std::nullopt);
}

}  // namespace
}  // namespace capsule::platform
