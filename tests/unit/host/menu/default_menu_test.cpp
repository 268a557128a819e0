/*
 * Checks the menu bar that default_menu builds from the package data, the name the system reports,
 * the bundle data and a message catalogue. product_menu supplies the usual English menu, while
 * shown and titles flatten a submenu into a list that compares in one go, without or with mnemonic
 * markers. Submenus and items are picked by position, and separators take up positions too, so
 * moving an item means updating the indexes in several tests.
 */
#include "host/menu/default_menu.hpp"

#include <gtest/gtest.h>

#include "host/menu/role.hpp"
#include "platform/mnemonic.hpp"
#include "tests/unit/host/menu/printers.hpp"

namespace capsule::host::menu {
namespace {

// Not ASCII, so the comparisons also show that such a name reaches the titles unchanged.
constexpr std::string_view kProduct = "云舟纪事";

// The package name is fixed and system_name varies, which lets a test tell apart which of the two
// a title was made from.
Menu product_menu(std::string_view system_name = kProduct, BundleInfoView bundle = {}) {
  return default_menu({.name = kProduct, .version = "1.0.0"}, system_name, bundle,
                      messages::Catalogue::of(messages::Language::english));
}

// What a user sees of an item: separators as "-".
struct Shown {
  std::string title;
  std::optional<Shortcut> shortcut;

  friend bool operator==(const Shown&, const Shown&) = default;
  // GoogleTest uses this when a comparison fails. The shortcut goes through PrintTo from
  // printers.hpp, so the Copy item reads "Copy" Primary+C.
  friend std::ostream& operator<<(std::ostream& os, const Shown& s) {
    os << '"' << s.title << '"';
    if (s.shortcut) {
      os << ' ';
      PrintTo(*s.shortcut, &os);
    }
    return os;
  }
};

// display_title takes the markers out: the stored "C&lose Window" compares as "Close Window".
std::vector<Shown> shown(const Submenu& submenu) {
  std::vector<Shown> out;
  for (const MenuItem& item : submenu.items) {
    // The shortcut is copied for separators as well, so a "-" row with nullopt also asserts that
    // the separator has none.
    out.push_back({item.is_separator() ? "-" : platform::display_title(item.title), item.shortcut});
  }
  return out;
}

Shortcut primary(char c) { return {{.primary = true}, Key::letter(c)}; }

TEST(DefaultMenu, SubmenusInOrderWithTheirIdentifiers) {
  const Menu menu = product_menu();
  struct Expected {
    const char* title;
    std::optional<std::string> identifier;
  } expected[] = {
      {"云舟纪事", std::nullopt},
      {"File", std::nullopt},
      {"Edit", std::nullopt},
      {"View", std::nullopt},
      {"Window", std::string(kWindowMenuId)},
      {"Help", std::string(kHelpMenuId)},
  };
  // Has to stop the test on a mismatch, because the loop runs over the menu's size and indexes
  // expected with it.
  ASSERT_EQ(menu.submenus.size(), std::size(expected));
  for (std::size_t i = 0; i < menu.submenus.size(); ++i) {
    EXPECT_EQ(platform::display_title(menu.submenus[i].title), expected[i].title);
    EXPECT_EQ(menu.submenus[i].identifier, expected[i].identifier) << expected[i].title;
    EXPECT_TRUE(menu.submenus[i].enabled);
  }
  // The loop compares the menu with the constants, so changing a constant would go unnoticed
  // there. These literals pin the values themselves.
  EXPECT_EQ(kWindowMenuId, "__shell_window_menu__");
  EXPECT_EQ(kHelpMenuId, "__shell_help_menu__");
}

TEST(DefaultMenu, ItemsTitlesAndShortcuts) {
  const Menu menu = product_menu();
  // Ends the test if a submenu is missing, since the fixed indexes below would then run past the
  // end.
  ASSERT_EQ(menu.submenus.size(), 6u);
  const std::vector<Shown> app = {
      {"About 云舟纪事", std::nullopt},
      {"-", std::nullopt},
      {"Services", std::nullopt},
      {"-", std::nullopt},
      {"Hide 云舟纪事", primary('H')},
      {"Hide Others", Shortcut{{.primary = true, .alt = true}, Key::letter('H')}},
      {"-", std::nullopt},
      {"Quit 云舟纪事", primary('Q')},
  };
  const std::vector<Shown> file = {{"Close Window", primary('W')}};
  const std::vector<Shown> edit = {
      {"Undo", primary('Z')},
      {"Redo", Shortcut{{.primary = true, .shift = true}, Key::letter('Z')}},
      {"-", std::nullopt},
      {"Cut", primary('X')},
      {"Copy", primary('C')},
      {"Paste", primary('V')},
      {"Select All", primary('A')},
  };
  const std::vector<Shown> view = {
      {"Toggle Full Screen", Shortcut{{.primary = true, .control = true}, Key::letter('F')}}};
  const std::vector<Shown> window = {
      {"Minimize", primary('M')},
      {"Zoom", std::nullopt},
      {"-", std::nullopt},
      {"Close Window", primary('W')},
  };
  EXPECT_EQ(shown(menu.submenus[0]), app);
  EXPECT_EQ(shown(menu.submenus[1]), file);
  EXPECT_EQ(shown(menu.submenus[2]), edit);
  EXPECT_EQ(shown(menu.submenus[3]), view);
  EXPECT_EQ(shown(menu.submenus[4]), window);
  // Help is expected in the bar even though it has no items.
  EXPECT_TRUE(menu.submenus[5].items.empty());

  // Roles are compared apart from the titles, as Shown leaves them out. Separators have no role,
  // and their nullopt entries keep this list in step with the items.
  const std::vector<std::optional<Role>> app_roles = {Role::about,  std::nullopt, Role::services,
                                                      std::nullopt, Role::hide,   Role::hide_others,
                                                      std::nullopt, Role::quit};
  std::vector<std::optional<Role>> roles;
  for (const MenuItem& item : menu.submenus[0].items) roles.push_back(item.role);
  EXPECT_EQ(roles, app_roles);
  // Close Window stands both in File and in Window, and both entries have to carry the same role.
  EXPECT_EQ(menu.submenus[1].items[0].role, Role::close_window);
  EXPECT_EQ(menu.submenus[4].items[3].role, Role::close_window);
  // The title and the role differ in wording here: the English title of maximize is "Zoom".
  EXPECT_EQ(menu.submenus[4].items[1].role, Role::maximize);
  EXPECT_EQ(menu.submenus[3].items[0].role, Role::fullscreen);
}

// Titles with their markers, separators as "-".
std::vector<std::string> titles(const Submenu& submenu) {
  std::vector<std::string> out;
  for (const MenuItem& item : submenu.items) out.push_back(item.is_separator() ? "-" : item.title);
  return out;
}

// The wording depends on the desktop as well as the language: in simplified Chinese, Copy is 拷贝 on
// macos and 复制(&C) on gnome. The macos rows expect no markers. Where a Chinese gnome title has
// one, it follows the word in parentheses, while English marks a letter inside the word and leaves
// the top-level titles unmarked.
TEST(DefaultMenu, TitledInTheUsersLanguageInTheWordsOfItsDesktop) {
  using messages::Desktop;
  using messages::Language;
  using Titles = std::vector<std::string>;
  struct Case {
    Language language;
    Desktop desktop;
    Titles menus;
    Titles app, file, edit, view, window;
  };
  const Case cases[] = {
      {Language::english,
       Desktop::gnome,
       {"云舟纪事", "File", "Edit", "View", "Window", "Help"},
       {"About 云舟纪事", "-", "Services", "-", "Hide 云舟纪事", "Hide Others", "-",
        "Quit 云舟纪事"},
       {"C&lose Window"},
       {"Undo", "Redo", "-", "Cu&t", "&Copy", "&Paste", "Select &All"},
       {"Toggle Full Screen"},
       {"&Minimize", "Zoom", "-", "C&lose Window"}},
      {Language::simplified_chinese,
       Desktop::macos,
       {"云舟纪事", "文件", "编辑", "显示", "窗口", "帮助"},
       {"关于 云舟纪事", "-", "服务", "-", "隐藏 云舟纪事", "隐藏其他", "-", "退出 云舟纪事"},
       {"关闭窗口"},
       {"撤销", "重做", "-", "剪切", "拷贝", "粘贴", "全选"},
       {"切换全屏幕"},
       {"最小化", "缩放", "-", "关闭窗口"}},
      {Language::simplified_chinese,
       Desktop::gnome,
       {"云舟纪事", "文件(&F)", "编辑(&E)", "查看(&V)", "窗口(&W)", "帮助(&H)"},
       {"关于 云舟纪事", "-", "服务", "-", "隐藏 云舟纪事", "隐藏其他", "-", "退出 云舟纪事"},
       {"关闭窗口(&L)"},
       {"撤消", "重做", "-", "剪切(&T)", "复制(&C)", "粘贴(&P)", "全选(&A)"},
       {"全屏"},
       {"最小化(&M)", "最大化", "-", "关闭窗口(&L)"}},
      {Language::traditional_chinese,
       Desktop::macos,
       {"云舟纪事", "檔案", "編輯", "顯示", "視窗", "輔助說明"},
       {"關於 云舟纪事", "-", "服務", "-", "隱藏 云舟纪事", "隱藏其他", "-", "結束 云舟纪事"},
       {"關閉視窗"},
       {"還原", "重做", "-", "剪下", "拷貝", "貼上", "全選"},
       {"切換全螢幕"},
       {"縮到最小", "縮放", "-", "關閉視窗"}},
      {Language::traditional_chinese,
       Desktop::gnome,
       {"云舟纪事", "檔案(&F)", "編輯(&E)", "檢視(&V)", "視窗(&W)", "求助(&H)"},
       {"關於 云舟纪事", "-", "服務", "-", "隱藏 云舟纪事", "隱藏其他", "-", "結束 云舟纪事"},
       {"關閉視窗(&L)"},
       {"還原", "重做", "-", "剪下(&T)", "複製(&C)", "貼上(&P)", "全選(&A)"},
       {"全螢幕"},
       {"最小化(&M)", "最大化", "-", "關閉視窗(&L)"}},
  };
  for (const Case& c : cases) {
    // The File title is different in each row, so it identifies the failing one. The first title
    // would not, being the product name throughout.
    SCOPED_TRACE(c.menus[1]);
    const Menu menu = default_menu({.name = kProduct, .version = "1.0.0"}, kProduct, {},
                                   messages::Catalogue::of(c.language, c.desktop));
    Titles menus;
    for (const Submenu& submenu : menu.submenus) menus.push_back(submenu.title);
    EXPECT_EQ(menus, c.menus);
    EXPECT_EQ(titles(menu.submenus[0]), c.app);
    EXPECT_EQ(titles(menu.submenus[1]), c.file);
    EXPECT_EQ(titles(menu.submenus[2]), c.edit);
    EXPECT_EQ(titles(menu.submenus[3]), c.view);
    EXPECT_EQ(titles(menu.submenus[4]), c.window);
  }
}

TEST(DefaultMenu, AboutDataComesFromThePackageAndTheBundle) {
  const Menu plain = product_menu();
  const MenuItem& about = plain.submenus[0].items[0];
  ASSERT_TRUE(about.about.has_value());
  // Fields not set here keep their defaults, so the comparison also fails if the menu fills in
  // more than name and version when the bundle is empty.
  AboutData expected;
  expected.name = std::string(kProduct);
  expected.version = "1.0.0";
  EXPECT_EQ(*about.about, expected);

  const Menu with_bundle =
      product_menu(kProduct, {.publisher = "Keplow", .copyright = "© 2026 Keplow"});
  expected.copyright = "© 2026 Keplow";
  // The bundle's single publisher becomes a list of one author. Name and version stay in expected
  // from above, so the bundle must leave them alone.
  expected.authors = std::vector<std::string>{"Keplow"};
  // An optional is compared with a plain value here; an empty one is unequal, so a missing about
  // fails without a separate check.
  EXPECT_EQ(with_bundle.submenus[0].items[0].about, expected);

  // Only the About item carries the data.
  for (const Submenu& submenu : with_bundle.submenus) {
    for (const MenuItem& item : submenu.items) {
      // A separator's empty role also differs from Role::about, so separators are checked too.
      if (item.role != Role::about) {
        EXPECT_FALSE(item.about.has_value()) << item.title;
      }
    }
  }
}

TEST(DefaultMenu, TitlesUseTheNameTheSystemReports) {
  // With an empty name the titles shrink to the bare verb, with no space left at the end. Items 0,
  // 4 and 7 are About, Hide and Quit.
  const Menu unnamed = product_menu("");
  EXPECT_EQ(unnamed.submenus[0].items[0].title, "About");
  EXPECT_EQ(unnamed.submenus[0].items[4].title, "Hide");
  EXPECT_EQ(unnamed.submenus[0].items[7].title, "Quit");
  // The application menu and the About panel keep the package name.
  EXPECT_EQ(platform::display_title(unnamed.submenus[0].title), kProduct);
  EXPECT_EQ(unnamed.submenus[0].items[0].about->name, kProduct);

  // The reported name goes into the titles even where it differs from the package name.
  const Menu other = product_menu("capsule-bin");
  EXPECT_EQ(other.submenus[0].items[0].title, "About capsule-bin");
  EXPECT_EQ(other.submenus[0].items[7].title, "Quit capsule-bin");
}

// In a title a single "&" would mark a mnemonic, so the name is stored as "R&&D" and display_title
// turns that back into "R&D". The About data is no title and holds the name as it was given.
TEST(DefaultMenu, AnAmpersandInANameIsShownLiterally) {
  const Menu menu = default_menu({.name = "R&D", .version = "2.0.0"}, "R&D", {},
                                 messages::Catalogue::of(messages::Language::english));
  EXPECT_EQ(platform::display_title(menu.submenus[0].title), "R&D");
  EXPECT_EQ(menu.submenus[0].title, "R&&D");
  EXPECT_EQ(platform::display_title(menu.submenus[0].items[7].title), "Quit R&D");
  EXPECT_EQ(menu.submenus[0].items[0].about->name, "R&D");
  EXPECT_EQ(menu.submenus[0].items[0].about->version, "2.0.0");
}

}  // namespace
}  // namespace capsule::host::menu
