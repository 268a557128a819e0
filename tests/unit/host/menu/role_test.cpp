/*
 * Checks the title and default shortcut that each menu role gets, using the English catalogue.
 * role_title works the application's name into some titles and escapes it on the way, while
 * role_shortcut depends on the role alone. Titles are compared with their markers, so a mnemonic
 * moved to another letter fails as well.
 */
#include "host/menu/role.hpp"

#include <gtest/gtest.h>

#include "tests/unit/host/menu/printers.hpp"

namespace capsule::host::menu {
namespace {

constexpr Modifiers kPrimary{.primary = true};

const messages::Catalogue& english() {
  return messages::Catalogue::of(messages::Language::english);
}

TEST(RoleTable, EveryRoleHasItsTitleAndShortcut) {
  struct Case {
    Role role;
    const char* title;
    std::optional<Shortcut> shortcut;
  } cases[] = {
      {Role::copy, "&Copy", Shortcut{kPrimary, Key::letter('C')}},
      {Role::cut, "Cu&t", Shortcut{kPrimary, Key::letter('X')}},
      {Role::paste, "&Paste", Shortcut{kPrimary, Key::letter('V')}},
      {Role::select_all, "Select &All", Shortcut{kPrimary, Key::letter('A')}},
      {Role::undo, "Undo", Shortcut{kPrimary, Key::letter('Z')}},
      {Role::redo, "Redo", Shortcut{{.primary = true, .shift = true}, Key::letter('Z')}},
      {Role::minimize, "&Minimize", Shortcut{kPrimary, Key::letter('M')}},
      {Role::maximize, "Zoom", std::nullopt},
      {Role::fullscreen, "Toggle Full Screen",
       Shortcut{{.primary = true, .control = true}, Key::letter('F')}},
      {Role::hide, "Hide App", Shortcut{kPrimary, Key::letter('H')}},
      {Role::hide_others, "Hide Others",
       Shortcut{{.primary = true, .alt = true}, Key::letter('H')}},
      {Role::show_all, "Show All", std::nullopt},
      {Role::close_window, "C&lose Window", Shortcut{kPrimary, Key::letter('W')}},
      {Role::quit, "Quit App", Shortcut{kPrimary, Key::letter('Q')}},
      {Role::about, "About App", std::nullopt},
      {Role::services, "Services", std::nullopt},
      {Role::bring_all_to_front, "Bring All to Front", std::nullopt},
  };
  // A role added to kAllRoles without a row here stops the build. The check compares counts, not
  // contents, so a repeated row could hide a missing one.
  static_assert(std::size(cases) == std::size(kAllRoles));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // "App" shows up in the Hide, Quit and About titles; the remaining rows show that it is left
    // out elsewhere.
    EXPECT_EQ(role_title(c.role, "App", english()), c.title);
    EXPECT_EQ(role_shortcut(c.role), c.shortcut);
  }
}

TEST(RoleTitle, NamesTheApplicationLiterallyAndTrimsAroundAnEmptyName) {
  EXPECT_EQ(role_title(Role::about, "", english()), "About");
  EXPECT_EQ(role_title(Role::hide, "", english()), "Hide");
  EXPECT_EQ(role_title(Role::quit, "", english()), "Quit");
  // A blank name gives the same title as an empty one.
  EXPECT_EQ(role_title(Role::quit, " ", english()), "Quit");
  // An "&" in the reported name is part of the name, not a mnemonic marker.
  EXPECT_EQ(role_title(Role::quit, "R&D", english()), "Quit R&&D");
  // Names that do not go into the title are ignored.
  EXPECT_EQ(role_title(Role::copy, "App", english()), "&Copy");
}

TEST(Key, LowerCaseLettersNameTheUpperCaseKey) {
  EXPECT_EQ(Key::letter('c'), Key::letter('C'));
  EXPECT_EQ(Key::letter('c').letter(), 'C');
  // The letter F and the function key F11 are of different kinds and must not compare equal.
  EXPECT_NE(Key::letter('F'), Key::function(11));
}

}  // namespace
}  // namespace capsule::host::menu
