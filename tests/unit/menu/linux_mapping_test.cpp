/*
 * Checks how the shared menu model is adapted for Linux: linux_shortcut turns an item's shortcut
 * into a Linux accelerator, linux_action gives the action for a role, and linux_menu filters a
 * whole menu. The three are tied together by the roles without an action, since linux_menu drops
 * their items and then any separators left with nothing to divide. Expected accelerators are
 * written as the text accelerator_text produces, such as "<Control><Shift>z".
 */
#include "host/menu/linux_mapping.hpp"

#include <gtest/gtest.h>

#include "host/menu/default_menu.hpp"
#include "host/menu/mnemonic.hpp"
#include "tests/unit/menu/printers.hpp"

namespace capsule::menu {
namespace {

Menu product_menu() {
  return default_menu({.name = "云舟纪事", .version = "1.0.0"}, "云舟纪事", {});
}

// Keeps separators as "-" so that a stranded or doubled one shows up in the comparison.
std::vector<std::string> titles(const Submenu& submenu) {
  std::vector<std::string> out;
  for (const MenuItem& item : submenu.items) {
    out.push_back(item.is_separator() ? "-" : display_title(item.title));
  }
  return out;
}

TEST(LinuxShortcut, FollowsLinuxConventionsForEveryRole) {
  struct Case {
    Role role;
    std::optional<std::string> accelerator;
  } cases[] = {
      {Role::copy, "<Control>c"},
      {Role::cut, "<Control>x"},
      {Role::paste, "<Control>v"},
      {Role::select_all, "<Control>a"},
      {Role::undo, "<Control>z"},
      {Role::redo, "<Control><Shift>z"},
      {Role::minimize, "<Control>m"},
      {Role::maximize, std::nullopt},
      {Role::fullscreen, "F11"},
      {Role::hide, "<Control>h"},
      {Role::hide_others, std::nullopt},
      {Role::show_all, std::nullopt},
      {Role::close_window, "<Control>w"},
      {Role::quit, "<Control>q"},
      {Role::about, std::nullopt},
      {Role::services, std::nullopt},
      {Role::bring_all_to_front, std::nullopt},
  };
  // Makes a new role fail to compile until the table grows with it. It compares counts only, so a
  // role listed twice would hide a missing one.
  static_assert(std::size(cases) == std::size(kAllRoles));
  for (const auto& c : cases) {
    const std::optional<LinuxShortcut> shortcut =
        linux_shortcut(MenuItem::predefined(c.role, "App"));
    SCOPED_TRACE(c.accelerator.value_or("none"));
    // Must be an ASSERT: once both sides agree, a present shortcut guarantees that c.accelerator
    // can be dereferenced below.
    ASSERT_EQ(shortcut.has_value(), c.accelerator.has_value());
    if (shortcut) {
      EXPECT_EQ(accelerator_text(*shortcut), *c.accelerator);
    }
  }
  EXPECT_EQ(linux_shortcut(MenuItem::separator()), std::nullopt);
}

TEST(LinuxShortcut, MapsPrimaryToControlAndRefusesShortcutsNeedingBoth) {
  MenuItem item = MenuItem::predefined(Role::copy, "");
  item.shortcut = Shortcut{{.control = true, .alt = true}, Key::letter('K')};
  EXPECT_EQ(linux_shortcut(item),
            (LinuxShortcut{.control = true, .alt = true, .key = Key::letter('K')}));
  item.shortcut = Shortcut{{.primary = true, .alt = true, .shift = true}, Key::function(5)};
  EXPECT_EQ(accelerator_text(*linux_shortcut(item)), "<Control><Alt><Shift>F5");
  // Primary already becomes Control on Linux, so Primary+Control+K would collapse into plain
  // Control+K; no shortcut is given instead.
  item.shortcut = Shortcut{{.primary = true, .control = true}, Key::letter('K')};
  EXPECT_EQ(linux_shortcut(item), std::nullopt);
  // Full screen keeps F11 whatever its macOS keys; without a shortcut it has none.
  item = MenuItem::predefined(Role::fullscreen, "");
  // Primary+F would become Control+F under the general rule; getting a bare F11 shows that the
  // role decides here, not the keys.
  item.shortcut = Shortcut{{.primary = true}, Key::letter('F')};
  EXPECT_EQ(linux_shortcut(item), (LinuxShortcut{.key = Key::function(11)}));
  item.shortcut.reset();
  EXPECT_EQ(linux_shortcut(item), std::nullopt);
}

TEST(LinuxAction, EveryRoleButServicesAndHideOthersHasOne) {
  for (Role role : kAllRoles) {
    const bool omitted = role == Role::services || role == Role::hide_others;
    // The streamed role title names the failing role, as the loop has no other trace.
    EXPECT_EQ(linux_action(role).has_value(), !omitted) << role_title(role, "");
  }
  EXPECT_EQ(linux_action(Role::hide), LinuxAction::iconify_all_windows);
  EXPECT_EQ(linux_action(Role::maximize), LinuxAction::toggle_maximized);
  EXPECT_EQ(linux_action(Role::quit), LinuxAction::quit);
  EXPECT_EQ(linux_action(Role::close_window), LinuxAction::close_window);
}

TEST(LinuxMenu, LeavesOutItemsWithoutAnActionAndTheSeparatorsTheyStrand) {
  const Menu full = product_menu();
  const Menu menu = linux_menu(full);
  ASSERT_EQ(menu.submenus.size(), full.submenus.size());
  // Services goes together with one of the separators around it, and Hide Others goes alone, so
  // the eight items of the full menu become five.
  EXPECT_EQ(
      titles(menu.submenus[0]),
      (std::vector<std::string>{"About 云舟纪事", "-", "Hide 云舟纪事", "-", "Quit 云舟纪事"}));
  EXPECT_EQ(menu.submenus[0].items[0].about, full.submenus[0].items[0].about);
  // Starts at 1 because only the application menu holds omitted roles; the other submenus must
  // come through unchanged, shortcuts included.
  for (std::size_t i = 1; i < full.submenus.size(); ++i) {
    EXPECT_EQ(menu.submenus[i], full.submenus[i]) << full.submenus[i].title;
  }

  const auto separator = MenuItem::separator();
  // Puts separators at the start, at the end, side by side and around omitted items. Once Services
  // and Hide Others are gone, Copy is the only real item, so no separator has anything to divide
  // and all six go.
  const Submenu odd{.title = "Odd",
                    .enabled = true,
                    .identifier = std::nullopt,
                    .items = {separator, MenuItem::predefined(Role::services, ""), separator,
                              separator, MenuItem::predefined(Role::copy, ""), separator,
                              MenuItem::predefined(Role::hide_others, ""), separator}};
  EXPECT_EQ(titles(linux_menu(Menu{{odd}}).submenus[0]), std::vector<std::string>{"Copy"});
  Submenu only_omitted;
  // A submenu that loses all its items stays in the menu as an empty one.
  only_omitted.items = {MenuItem::predefined(Role::services, ""), separator};
  EXPECT_TRUE(linux_menu(Menu{{only_omitted}}).submenus[0].items.empty());
}

}  // namespace
}  // namespace capsule::menu
