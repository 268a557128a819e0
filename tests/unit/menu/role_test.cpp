#include "host/menu/role.hpp"

#include <gtest/gtest.h>

#include "tests/unit/menu/printers.hpp"

namespace capsule::menu {
namespace {

constexpr Modifiers kPrimary{.primary = true};

TEST(RoleTable, EveryRoleHasItsTitleShortcutAndAction) {
  struct Case {
    Role role;
    const char* title;
    std::optional<Shortcut> shortcut;
    const char* action;
  } cases[] = {
      {Role::copy, "&Copy", Shortcut{kPrimary, Key::letter('C')}, "copy:"},
      {Role::cut, "Cu&t", Shortcut{kPrimary, Key::letter('X')}, "cut:"},
      {Role::paste, "&Paste", Shortcut{kPrimary, Key::letter('V')}, "paste:"},
      {Role::select_all, "Select &All", Shortcut{kPrimary, Key::letter('A')}, "selectAll:"},
      {Role::undo, "Undo", Shortcut{kPrimary, Key::letter('Z')}, "undo:"},
      {Role::redo, "Redo", Shortcut{{.primary = true, .shift = true}, Key::letter('Z')}, "redo:"},
      {Role::minimize, "&Minimize", Shortcut{kPrimary, Key::letter('M')}, "performMiniaturize:"},
      {Role::maximize, "Zoom", std::nullopt, "performZoom:"},
      {Role::fullscreen, "Toggle Full Screen",
       Shortcut{{.primary = true, .control = true}, Key::letter('F')}, "toggleFullScreen:"},
      {Role::hide, "Hide App", Shortcut{kPrimary, Key::letter('H')}, "hide:"},
      {Role::hide_others, "Hide Others", Shortcut{{.primary = true, .alt = true}, Key::letter('H')},
       "hideOtherApplications:"},
      {Role::show_all, "Show All", std::nullopt, "unhideAllApplications:"},
      {Role::close_window, "C&lose Window", Shortcut{kPrimary, Key::letter('W')}, "performClose:"},
      {Role::quit, "Quit App", Shortcut{kPrimary, Key::letter('Q')}, "terminate:"},
      {Role::about, "About App", std::nullopt, ""},
      {Role::services, "Services", std::nullopt, ""},
      {Role::bring_all_to_front, "Bring All to Front", std::nullopt, "arrangeInFront:"},
  };
  static_assert(std::size(cases) == std::size(kAllRoles));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(role_title(c.role, "App"), c.title);
    EXPECT_EQ(role_shortcut(c.role), c.shortcut);
    EXPECT_EQ(role_system_action(c.role), c.action);
  }
}

TEST(RoleTitle, NamesTheApplicationLiterallyAndTrimsAroundAnEmptyName) {
  EXPECT_EQ(role_title(Role::about, ""), "About");
  EXPECT_EQ(role_title(Role::hide, ""), "Hide");
  EXPECT_EQ(role_title(Role::quit, ""), "Quit");
  // A name of only blanks counts as empty, so the title does not end in spaces.
  EXPECT_EQ(role_title(Role::quit, " "), "Quit");
  // An "&" in the reported name is part of the name, not a mnemonic marker.
  EXPECT_EQ(role_title(Role::quit, "R&D"), "Quit R&&D");
  // Names that do not go into the title are ignored.
  EXPECT_EQ(role_title(Role::copy, "App"), "&Copy");
}

TEST(Key, LowerCaseLettersNameTheUpperCaseKey) {
  // Letters are stored in upper case, so a shortcut written with 'c' equals one written with 'C'.
  // Shift is a separate modifier and is not implied by the case.
  EXPECT_EQ(Key::letter('c'), Key::letter('C'));
  EXPECT_EQ(Key::letter('c').letter(), 'C');
  // The letter F and the function key F11 differ in kind, even though both print with an F.
  EXPECT_NE(Key::letter('F'), Key::function(11));
}

}  // namespace
}  // namespace capsule::menu
