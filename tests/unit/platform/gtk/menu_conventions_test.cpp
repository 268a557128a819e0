/*
 * Checks how a menu described in platform-neutral terms, partly with macOS habits, is turned into
 * what a Linux desktop shows. Small builders make items, submenus and menus, which then go through
 * the mapping of shortcuts, the choice of actions, the pruning of items and the marking of
 * mnemonics. The later tests combine these steps, ending with the application's real default menu.
 * Submenu positions refer to the menu after pruning wherever a shown menu is searched.
 */
#include "platform/gtk/menu_conventions.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "host/menu/default_menu.hpp"
#include "platform/mnemonic.hpp"

namespace capsule::platform::gtk {

// Readable failure messages, in GTK's accelerator syntax.
void PrintTo(const LinuxShortcut& s, std::ostream* os) {
  // Control with Shift and Z prints as "<Control><Shift>z". GoogleTest finds this function by
  // argument-dependent lookup, so it has to stay in the namespace of LinuxShortcut, outside the
  // unnamed one.
  if (s.control) *os << "<Control>";
  if (s.alt) *os << "<Alt>";
  if (s.shift) *os << "<Shift>";
  // Letters are held in upper case and printed in lower case; a key of another kind is taken for a
  // function key.
  if (s.key.kind() == Key::Kind::letter) {
    *os << static_cast<char>(s.key.letter() - 'A' + 'a');
  } else {
    *os << 'F' << s.key.function_number();
  }
}

namespace {

// Takes the letter in upper case, as Key::letter is given it throughout these tests.
constexpr LinuxShortcut ctrl(char letter, bool shift = false) {
  return {.control = true, .shift = shift, .key = Key::letter(letter)};
}

// The title is a filler for tests that look at the role and shortcut alone.
MenuItem role_item(Role role, std::optional<Shortcut> shortcut) {
  MenuItem item;
  item.role = role;
  item.title = "item";
  item.shortcut = shortcut;
  return item;
}

// The first braces hold the modifiers; primary is the platform's main one, which the tests expect
// to become Control.
constexpr Shortcut primary(char letter) { return {{.primary = true}, Key::letter(letter)}; }

// The default menu's shortcut of each role.
std::optional<Shortcut> default_shortcut(Role role) {
  // These are the neutral shortcuts fed into the mapping, not the expected Linux ones. Roles that
  // fall to the default have none, so their Linux shortcut is expected to be empty as well.
  switch (role) {
    case Role::copy:
      return primary('C');
    case Role::cut:
      return primary('X');
    case Role::paste:
      return primary('V');
    case Role::select_all:
      return primary('A');
    case Role::undo:
      return primary('Z');
    case Role::redo:
      return Shortcut{{.primary = true, .shift = true}, Key::letter('Z')};
    case Role::minimize:
      return primary('M');
    case Role::fullscreen:
      // Primary and Control together cannot be told apart on Linux, yet this role still gets a key
      // there, because full screen has its own, F11.
      return Shortcut{{.primary = true, .control = true}, Key::letter('F')};
    case Role::hide:
      return primary('H');
    case Role::hide_others:
      return Shortcut{{.primary = true, .alt = true}, Key::letter('H')};
    case Role::close_window:
      return primary('W');
    case Role::quit:
      return primary('Q');
    default:
      return std::nullopt;
  }
}

// Writes each separator as "-", so that one comparison covers both the items and where the
// separators stand.
std::vector<std::string> titles(const Submenu& submenu) {
  std::vector<std::string> out;
  for (const MenuItem& item : submenu.items) out.push_back(item.is_separator() ? "-" : item.title);
  return out;
}

// Carries no shortcut, so tests built on it say nothing about shortcuts.
MenuItem titled(Role role, std::string title) {
  MenuItem item = role_item(role, std::nullopt);
  item.title = std::move(title);
  return item;
}

Submenu titled_submenu(std::string title, std::vector<MenuItem> items, bool enabled = true) {
  Submenu submenu;
  submenu.title = std::move(title);
  submenu.enabled = enabled;
  submenu.items = std::move(items);
  return submenu;
}

// Wraps one submenu in a menu, as linux_menu takes a whole menu.
Menu only(Submenu submenu) {
  Menu menu;
  menu.submenus.push_back(std::move(submenu));
  return menu;
}

// Hide and Hide Others do have shortcuts in the input, Primary+H and Primary+Alt+H, and lose them
// here. The others either turn Primary into Control or have nothing to turn, apart from full
// screen.
TEST(LinuxShortcut, FollowsLinuxConventionsForEveryRole) {
  struct Case {
    Role role;
    std::optional<LinuxShortcut> shortcut;
  } cases[] = {
      {Role::copy, ctrl('C')},
      {Role::cut, ctrl('X')},
      {Role::paste, ctrl('V')},
      {Role::select_all, ctrl('A')},
      {Role::undo, ctrl('Z')},
      {Role::redo, ctrl('Z', true)},
      {Role::minimize, ctrl('M')},
      {Role::maximize, std::nullopt},
      {Role::fullscreen, LinuxShortcut{.key = Key::function(11)}},
      {Role::hide, std::nullopt},
      {Role::hide_others, std::nullopt},
      {Role::show_all, std::nullopt},
      {Role::close_window, ctrl('W')},
      {Role::quit, ctrl('Q')},
      {Role::about, std::nullopt},
      {Role::services, std::nullopt},
      {Role::bring_all_to_front, std::nullopt},
  };
  // A role added to kAllRoles stops the build until it gets a row here. The check compares counts
  // alone, so a role listed twice could hide one left out.
  static_assert(std::size(cases) == std::size(kAllRoles));
  for (const auto& c : cases) {
    // Names the role in a failure, which the printed shortcuts alone would not.
    SCOPED_TRACE(static_cast<int>(c.role));
    EXPECT_EQ(linux_shortcut(role_item(c.role, default_shortcut(c.role))), c.shortcut);
  }
  EXPECT_EQ(linux_shortcut(MenuItem::separator()), std::nullopt);
}

// One item is changed step by step, so each expectation depends on the assignment just before it.
TEST(LinuxShortcut, MapsPrimaryToControlAndRefusesShortcutsNeedingBoth) {
  MenuItem item = role_item(Role::copy, Shortcut{{.control = true, .alt = true}, Key::letter('K')});
  EXPECT_EQ(linux_shortcut(item),
            (LinuxShortcut{.control = true, .alt = true, .key = Key::letter('K')}));
  item.shortcut = Shortcut{{.primary = true, .alt = true, .shift = true}, Key::function(5)};
  EXPECT_EQ(linux_shortcut(item),
            (LinuxShortcut{.control = true, .alt = true, .shift = true, .key = Key::function(5)}));
  // Both modifiers would become Control, giving Control+K, the same as Primary+K alone; the
  // shortcut is dropped instead of being merged.
  item.shortcut = Shortcut{{.primary = true, .control = true}, Key::letter('K')};
  EXPECT_EQ(linux_shortcut(item), std::nullopt);
  // Full screen keeps F11 whatever its macOS keys; without a shortcut it has none.
  item = role_item(Role::fullscreen, primary('F'));
  EXPECT_EQ(linux_shortcut(item), (LinuxShortcut{.key = Key::function(11)}));
  // F11 replaces a shortcut that is there; it is not given to an item that has none.
  item.shortcut.reset();
  EXPECT_EQ(linux_shortcut(item), std::nullopt);
  // A custom item's shortcut follows the same conventions.
  MenuItem custom;
  custom.title = "Custom";
  // The item has a callback in place of a role, so the mapping cannot depend on a role being set.
  custom.on_activate = [] {};
  custom.shortcut = primary('K');
  EXPECT_EQ(linux_shortcut(custom), ctrl('K'));
}

// Going through kAllRoles means a new role must either get an action or be added to the exceptions
// here.
TEST(LinuxAction, EveryRoleButServicesAndHideOthersHasOne) {
  for (Role role : kAllRoles) {
    const bool omitted = role == Role::services || role == Role::hide_others;
    EXPECT_EQ(linux_action(role).has_value(), !omitted) << static_cast<int>(role);
  }
  EXPECT_EQ(linux_action(Role::hide), LinuxAction::iconify_all_windows);
  EXPECT_EQ(linux_action(Role::maximize), LinuxAction::toggle_maximized);
  EXPECT_EQ(linux_action(Role::quit), LinuxAction::quit);
  EXPECT_EQ(linux_action(Role::close_window), LinuxAction::close_window);
}

// Dropping Services leaves two separators side by side, which must become one. Dropping Hide
// Others leaves the separator after Hide in place, since there are still items on both sides of
// it.
TEST(LinuxMenu, LeavesOutItemsWithoutAnActionAndTheSeparatorsTheyStrand) {
  const MenuItem separator = MenuItem::separator();
  Menu full;
  full.submenus.push_back(titled_submenu(
      "App", {titled(Role::about, "About"), separator, titled(Role::services, "Services"),
              separator, titled(Role::hide, "Hide"), titled(Role::hide_others, "Hide Others"),
              separator, titled(Role::quit, "Quit")}));
  full.submenus.push_back(titled_submenu(
      "Edit", {titled(Role::undo, "Undo"), separator, titled(Role::copy, "Copy")}, false));
  // Set to a non-default name, so that the comparison below notices about data that is lost on the
  // way.
  full.submenus[0].items[0].about = AboutData{};
  full.submenus[0].items[0].about->name = "App";

  const Menu menu = linux_menu(full);
  ASSERT_EQ(menu.submenus.size(), full.submenus.size());
  EXPECT_EQ(titles(menu.submenus[0]),
            (std::vector<std::string>{"About", "-", "Hide", "-", "Quit"}));
  EXPECT_EQ(menu.submenus[0].items[0].about, full.submenus[0].items[0].about);
  EXPECT_EQ(titles(menu.submenus[1]), titles(full.submenus[1]));
  // The title gains its mnemonic in the same pass, while the disabled state is carried over.
  EXPECT_EQ(menu.submenus[1].title, "&Edit");
  EXPECT_FALSE(menu.submenus[1].enabled);

  // Without the two omitted items this is three separators, Copy and two separators. Leading and
  // trailing ones go, so Copy stands alone.
  Submenu odd = titled_submenu("Odd", {separator, titled(Role::services, "Services"), separator,
                                       separator, titled(Role::copy, "Copy"), separator,
                                       titled(Role::hide_others, "Hide Others"), separator});
  EXPECT_EQ(titles(linux_menu(only(odd)).submenus[0]), std::vector<std::string>{"Copy"});
  Submenu only_omitted = titled_submenu("Only", {titled(Role::services, "Services"), separator});
  // A submenu with nothing but separators left is not shown at all.
  EXPECT_TRUE(linux_menu(only(only_omitted)).submenus.empty());
  MenuItem custom;
  // An item with a callback counts as having an action, so it stays, and the separator behind it
  // goes with Services.
  custom.title = "Custom";
  custom.on_activate = [] {};
  Submenu with_custom =
      titled_submenu("Custom", {custom, separator, titled(Role::services, "Services")});
  EXPECT_EQ(titles(linux_menu(only(with_custom)).submenus[0]), std::vector<std::string>{"Custom"});
}

// Titles are the original positions: with 1 and 3 of four left empty, "0" and "2" remain, in that
// order. The identifier has to travel with its submenu because positions shift.
TEST(LinuxMenu, LeavesOutSubmenusLeftEmptyAndTheRestKeepTheirIdentifiers) {
  struct Case {
    std::vector<bool> empty;  // of each submenu
    std::vector<std::string> shown;
  } cases[] = {
      {{false, true, false, true}, {"0", "2"}},
      {{true, false, false}, {"1", "2"}},
      {{true, true}, {}},
      {{false, false}, {"0", "1"}},
  };
  for (const auto& c : cases) {
    Menu menu;
    for (std::size_t i = 0; i < c.empty.size(); ++i) {
      Submenu submenu = titled_submenu(std::to_string(i), {});
      // Derived from the title, so the loop below can check the pair without knowing the original
      // position.
      submenu.identifier = "id" + submenu.title;
      // Separators alone, or items without a Linux action, leave a submenu empty too.
      submenu.items = c.empty[i] ? std::vector<MenuItem>{MenuItem::separator(),
                                                         titled(Role::services, "Services")}
                                 : std::vector<MenuItem>{titled(Role::copy, "Copy")};
      menu.submenus.push_back(std::move(submenu));
    }
    std::vector<std::string> titles;
    for (const Submenu& submenu : linux_menu(menu).submenus) {
      titles.push_back(submenu.title);
      EXPECT_EQ(submenu.identifier, "id" + submenu.title);
    }
    EXPECT_EQ(titles, c.shown);
  }
}

// Titles are handled in order, but letters marked anywhere in the list are taken from the start:
// "Format" gets "o" because the later "文件(&F)" holds F. In "Ab", "ab", "BA" the first takes A, the
// second b, and the third finds nothing free and stays unmarked. A doubled "&" or one at the end
// marks nothing.
TEST(LinuxMenu, TitlesGetGnomesMnemonicsWhereTheyHaveNone) {
  struct Case {
    std::vector<std::string> titles, shown;
  } cases[] = {
      {{"云舟纪事", "File", "Edit", "View", "Window", "Help"},
       {"云舟纪事", "&File", "&Edit", "&View", "&Window", "&Help"}},
      // Translations that mark their own keep them, and their letters are taken.
      {{"文件(&F)", "编辑(&E)", "查看(&V)"}, {"文件(&F)", "编辑(&E)", "查看(&V)"}},
      {{"Format", "文件(&F)"}, {"F&ormat", "文件(&F)"}},
      // The first free letter, case aside.
      {{"File", "Format", "Favourites"}, {"&File", "F&ormat", "F&avourites"}},
      {{"Tools", "text"}, {"&Tools", "t&ext"}},
      // A literal "&" is no marker and no letter; digits and other scripts are no letters.
      {{"R&&D", "&&"}, {"&R&&D", "&&"}},
      {{"2024", "Ab", "ab", "BA"}, {"2024", "&Ab", "a&b", "BA"}},
      {{"Edit&"}, {"&Edit&"}},
      {{}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(with_title_mnemonics(c.titles), c.shown);
}

// Without a full-screen item there is no such submenu. With two, at positions 1 and 2, the first
// is chosen, and its title "Look" shows that the title plays no part.
TEST(LinuxMenu, ReloadGoesToTheSubmenuHoldingFullScreen) {
  Menu menu;
  menu.submenus.push_back(titled_submenu("Edit", {titled(Role::copy, "Copy")}));
  EXPECT_EQ(view_menu(menu), std::nullopt);
  menu.submenus.push_back(
      titled_submenu("Look", {titled(Role::minimize, "Min"), titled(Role::fullscreen, "FS")}));
  menu.submenus.push_back(titled_submenu("More", {titled(Role::fullscreen, "FS")}));
  EXPECT_EQ(view_menu(menu), 1u);
}

// Runs the real default menu through the conversion, so a change to that menu can fail here
// without any change to the conversion.
TEST(LinuxMenu, TheDefaultMenuAsLinuxShowsIt) {
  const Menu full =
      host::menu::default_menu({.name = "云舟纪事", .version = "1.0.0"}, "云舟纪事", {},
                               messages::Catalogue::of(messages::Language::english));
  const Menu shown = linux_menu(full);
  // The Help menu, which only the system fills, is left out.
  ASSERT_EQ(shown.submenus.size(), full.submenus.size() - 1);
  // Confirms that the submenu missing from the shown menu is the last one, and that it is missing
  // because it was empty.
  EXPECT_TRUE(full.submenus.back().items.empty());
  std::vector<std::string> app;
  for (const MenuItem& item : shown.submenus[0].items) {
    // Compares the titles as displayed, whereas the loop further down compares the stored titles
    // unchanged.
    app.push_back(item.is_separator() ? "-" : display_title(item.title));
  }
  EXPECT_EQ(app, (std::vector<std::string>{"About 云舟纪事", "-", "Hide 云舟纪事", "-",
                                           "Quit 云舟纪事"}));
  EXPECT_EQ(shown.submenus[0].items[0].about, full.submenus[0].items[0].about);
  std::vector<std::string> titles;
  for (const Submenu& submenu : shown.submenus) titles.push_back(submenu.title);
  // The first title has no Latin letter to mark, so it stays as it is, while the others take F, E,
  // V and W without a clash.
  EXPECT_EQ(titles, (std::vector<std::string>{"云舟纪事", "&File", "&Edit", "&View", "&Window"}));
  // Starts at 1 because the application's submenu loses items and cannot be compared position by
  // position. The others match index for index, as the one submenu removed is the last.
  for (std::size_t i = 1; i < shown.submenus.size(); ++i) {
    const Submenu& before = full.submenus[i];
    const Submenu& after = shown.submenus[i];
    EXPECT_EQ(after.enabled, before.enabled);
    ASSERT_EQ(after.items.size(), before.items.size()) << before.title;
    for (std::size_t j = 0; j < before.items.size(); ++j) {
      EXPECT_EQ(after.items[j].role, before.items[j].role) << before.title;
      EXPECT_EQ(after.items[j].title, before.items[j].title) << before.title;
      // The neutral shortcut is kept in the menu; turning it into a Linux one is left to
      // linux_shortcut.
      EXPECT_EQ(after.items[j].shortcut, before.items[j].shortcut) << before.title;
      EXPECT_EQ(after.items[j].about, before.items[j].about) << before.title;
    }
  }
  // Positions count within the shown menu: Window is the fifth, at 4, and View, which holds full
  // screen, is at 3.
  EXPECT_EQ(find_submenu(shown, kWindowMenuId), 4u);
  EXPECT_EQ(find_submenu(shown, kHelpMenuId), std::nullopt);
  EXPECT_EQ(view_menu(shown), 3u);
}

}  // namespace
}  // namespace capsule::platform::gtk
