#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <string>

#include "host/menu/default_menu.hpp"
#include "platform/appkit/about_panel.hpp"
#include "platform/appkit/menu_bar.hpp"
#include "platform/appkit/menu_conventions.hpp"
#include "platform/mnemonic.hpp"
#include "tests/appkit/app_fixture.hpp"

namespace capsule::appkit_test {
namespace {

using platform::display_title;
using platform::Key;
using platform::MenuItem;
using platform::Role;
using platform::appkit::KeyEquivalent;
using platform::appkit::key_equivalent;

std::string text(NSString* s) { return s ? [s UTF8String] : ""; }

NSMenuItem* item_with_action(NSMenu* menu, const char* selector) {
  const SEL wanted = NSSelectorFromString([NSString stringWithUTF8String:selector]);
  for (NSInteger t = 0; t < [menu numberOfItems]; ++t) {
    NSMenu* submenu = [[menu itemAtIndex:t] submenu];
    for (NSInteger i = 0; i < [submenu numberOfItems]; ++i) {
      NSMenuItem* item = [submenu itemAtIndex:i];
      if (sel_isEqual([item action], wanted)) return item;
    }
  }
  return nil;
}

TEST(MenuConventions, ShortcutsBecomeKeyEquivalents) {
  const auto shortcut = [](platform::Modifiers m, Key key) {
    MenuItem item;
    item.title = "x";
    item.on_activate = [] {};
    item.shortcut = platform::Shortcut{m, key};
    return item;
  };
  struct Case {
    MenuItem item;
    std::optional<KeyEquivalent> expected;
  };
  const Case cases[] = {
      {shortcut({.primary = true}, Key::letter('Q')), KeyEquivalent{"q", true}},
      {shortcut({.primary = true, .shift = true}, Key::letter('z')),
       KeyEquivalent{"z", true, true}},
      {shortcut({.primary = true, .control = true}, Key::letter('F')),
       KeyEquivalent{"f", true, false, false, true}},
      {shortcut({.primary = true, .alt = true}, Key::letter('H')),
       KeyEquivalent{"h", true, false, true}},
      // NSF1FunctionKey and NSF35FunctionKey, in UTF-8.
      {shortcut({}, Key::function(1)), KeyEquivalent{"\xEF\x9C\x84"}},
      {shortcut({.shift = true}, Key::function(35)), KeyEquivalent{"\xEF\x9C\xA6", false, true}},
      {shortcut({}, Key::function(36)), std::nullopt},
      {MenuItem::separator(), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(key_equivalent(c.item), c.expected);
}

TEST(Menu, TheRoleModelBecomesTheMainMenuWithStandardSelectors) {
  const platform::Menu model =
      host::menu::default_menu({"云舟&纪事", "1.0.0"}, "Capsule Test", {std::nullopt, "© keplow"},
                               messages::Catalogue::of(messages::Language::english));
  application().set_menu(model);
  NSMenu* main_menu = [NSApp mainMenu];
  ASSERT_EQ([main_menu numberOfItems], static_cast<NSInteger>(model.submenus.size()));
  for (std::size_t s = 0; s < model.submenus.size(); ++s) {
    const platform::Submenu& submenu = model.submenus[s];
    NSMenuItem* top = [main_menu itemAtIndex:static_cast<NSInteger>(s)];
    EXPECT_EQ(text([top title]), display_title(submenu.title));
    NSMenu* native = [top submenu];
    ASSERT_EQ([native numberOfItems], static_cast<NSInteger>(submenu.items.size()));
    for (std::size_t i = 0; i < submenu.items.size(); ++i) {
      const MenuItem& item = submenu.items[i];
      NSMenuItem* n = [native itemAtIndex:static_cast<NSInteger>(i)];
      SCOPED_TRACE(item.title);
      if (item.is_separator()) {
        EXPECT_TRUE([n isSeparatorItem]);
        continue;
      }
      EXPECT_EQ(text([n title]), display_title(item.title));
      if (item.role == Role::services) {
        EXPECT_EQ([n submenu], [NSApp servicesMenu]);
        EXPECT_NE([n submenu], nil);
        continue;
      }
      const auto selector = platform::appkit::standard_selector(*item.role);
      ASSERT_TRUE(selector);
      EXPECT_EQ(text(NSStringFromSelector([n action])), std::string(*selector));
      if (item.role == Role::about) {
        // The About item's own target shows the panel with the model's name and version.
        EXPECT_TRUE([[n target] respondsToSelector:@selector(orderFrontStandardAboutPanel:)]);
      } else {
        // Nil: the responder chain finds the key window, its web view or the application.
        EXPECT_EQ([n target], nil);
      }
    }
  }
  EXPECT_EQ([NSApp windowsMenu], [[main_menu itemAtIndex:4] submenu]);
  // What a Mac user presses, item by item.
  struct Expected {
    const char* selector;
    const char* key;
    NSUInteger mask;
  };
  const NSUInteger command = NSCommandKeyMask;
  const Expected expected[] = {
      {"terminate:", "q", command},
      {"hide:", "h", command},
      {"hideOtherApplications:", "h", command | NSAlternateKeyMask},
      {"performClose:", "w", command},
      {"undo:", "z", command},
      {"redo:", "z", command | NSShiftKeyMask},
      {"cut:", "x", command},
      {"copy:", "c", command},
      {"paste:", "v", command},
      {"selectAll:", "a", command},
      {"toggleFullScreen:", "f", command | NSControlKeyMask},
      {"performMiniaturize:", "m", command},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.selector);
    NSMenuItem* item = item_with_action(main_menu, e.selector);
    ASSERT_NE(item, nil);
    EXPECT_EQ(text([item keyEquivalent]), e.key);
    EXPECT_EQ([item keyEquivalentModifierMask], e.mask);
  }
}

NSEvent* key_down(NSString* characters, NSUInteger modifiers) {
  return [NSEvent keyEventWithType:NSKeyDown
                          location:NSZeroPoint
                     modifierFlags:modifiers
                         timestamp:0
                      windowNumber:0
                           context:nil
                        characters:characters
       charactersIgnoringModifiers:characters
                         isARepeat:NO
                           keyCode:0];
}

TEST(Menu, TheKeysOfQuitAndCloseWindowAreTheWaysOut) {
  application().set_menu(
      host::menu::default_menu({"云舟纪事", "1.0.0"}, "Capsule Test", {std::nullopt, std::nullopt},
                               messages::Catalogue::of(messages::Language::english)));
  const NSUInteger command = NSCommandKeyMask;
  struct Case {
    NSString* characters;
    NSUInteger modifiers;
    bool way_out;
  } cases[] = {
      {@"q", command, true},
      {@"w", command, true},
      // Caps Lock changes no shortcut.
      {@"q", command | NSAlphaShiftKeyMask, true},
      {@"q", 0, false},
      {@"w", command | NSShiftKeyMask, false},
      {@"m", command, false},
      {@"h", command, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(text(c.characters) + " " + std::to_string(c.modifiers));
    EXPECT_EQ(platform::appkit::is_way_out_key(key_down(c.characters, c.modifiers)), c.way_out);
  }
}

TEST(Menu, CustomItemsCallTheirActionAndDisabledSubmenusStayDisabled) {
  int activated = 0;
  MenuItem custom;
  custom.title = "&Reload";
  custom.on_activate = [&] { ++activated; };
  platform::Menu model;
  model.submenus.push_back({"&Tools", true, {custom}, std::nullopt});
  model.submenus.push_back({"&Later", false, {custom}, std::nullopt});
  application().set_menu(model);
  NSMenu* main_menu = [NSApp mainMenu];
  EXPECT_TRUE([[main_menu itemAtIndex:0] isEnabled]);
  EXPECT_FALSE([[main_menu itemAtIndex:1] isEnabled]);
  NSMenuItem* reload = [[[main_menu itemAtIndex:0] submenu] itemAtIndex:0];
  EXPECT_EQ(text([reload title]), "Reload");
  run_loop([&] {
    [NSApp sendAction:[reload action] to:[reload target] from:reload];
    application().quit();
  });
  EXPECT_EQ(activated, 1);
}

TEST(AboutPanel, TheItemsDataBecomesThePanelsOptions) {
  platform::AboutData about;
  about.name = "云舟纪事";
  about.version = "1.0.0 (42)";
  about.short_version = "1.0";
  about.copyright = "© keplow";
  about.credits = "Made by keplow";
  about.icon = platform::AboutIcon{std::vector<std::uint8_t>(2 * 3 * 4, 0xFF), 2, 3};
  NSDictionary* options = platform::appkit::about_panel_options(about);
  EXPECT_EQ(text([options objectForKey:@"ApplicationName"]), "云舟纪事");
  EXPECT_EQ(text([options objectForKey:@"Version"]), "1.0.0 (42)");
  EXPECT_EQ(text([options objectForKey:@"ApplicationVersion"]), "1.0");
  EXPECT_EQ(text([options objectForKey:@"Copyright"]), "© keplow");
  EXPECT_EQ(text([[options objectForKey:@"Credits"] string]), "Made by keplow");
  NSImage* icon = [options objectForKey:@"ApplicationIcon"];
  ASSERT_NE(icon, nil);
  EXPECT_EQ([icon size].width, 2);
  EXPECT_EQ([icon size].height, 3);
  // Left out: the panel takes it from the bundle.
  EXPECT_EQ([platform::appkit::about_panel_options({}) count], 0u);
  // Pixels that do not fill the size are no icon.
  platform::AboutData short_pixels;
  short_pixels.icon = platform::AboutIcon{std::vector<std::uint8_t>(5, 0), 2, 3};
  EXPECT_EQ([platform::appkit::about_panel_options(short_pixels) count], 0u);
}

}  // namespace
}  // namespace capsule::appkit_test
