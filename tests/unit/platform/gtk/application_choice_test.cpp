/*
 * Checks how a name given for an application picks one of the installed ones, and whether the one
 * picked can open a given URI. Both tests of choosing run against one shared list and expect
 * either a position in it or an exact error message. The tests refer to entries by index, so the
 * order of the list matters to them.
 */
#include "platform/gtk/application_choice.hpp"

#include <gtest/gtest.h>

namespace capsule::platform::gtk {
namespace {

// New entries belong at the end, since the expected positions and the indices 0, 1 and 6 below
// count from the front. The two tools share both shown name and program, which makes either name
// ambiguous.
const std::vector<InstalledApplication> kInstalled = {
    {"org.gnome.TextEditor.desktop", "Text Editor", "gnome-text-editor", true, false},
    {"vlc.desktop", "VLC media player", "/usr/bin/vlc", false, true},
    {"firefox-esr.desktop", "Firefox ESR", "/usr/lib/firefox-esr/firefox-esr", false, true},
    // Named like another one's program: the id comes first.
    {"gnome-text-editor.desktop", "Legacy Editor", "gedit", true, false},
    {"tool-a.desktop", "Tool", "env", true, false},
    {"tool-b.desktop", "Tool", "env", true, false},
    {"no-command.desktop", "Nothing", "", false, false},
};

// An id matches with or without its ".desktop" ending. "gnome-text-editor" is the program of entry
// 0 but the id of entry 3, and the id wins; "gedit" is no id, so it falls to entry 3's program.
TEST(ApplicationChoice, NamedByIdThenByProgramThenByShownName) {
  const std::vector<std::pair<std::string, std::size_t>> cases = {
      {"org.gnome.TextEditor", 0},
      {"org.gnome.TextEditor.desktop", 0},
      {"vlc", 1},
      {"firefox-esr", 2},
      {"gnome-text-editor", 3},
      {"gedit", 3},
      {"Text Editor", 0},
      {"VLC media player", 1},
      {"Firefox ESR", 2},
  };
  for (const auto& [name, position] : cases) {
    const auto chosen = choose_application(kInstalled, name);
    // A failed result holds no position to dereference, so the test has to end here.
    ASSERT_TRUE(chosen.ok()) << name << ": " << chosen.error().message;
    EXPECT_EQ(*chosen, position) << name;
  }
}

// Matching is exact: "Vlc" differs in case, "org.gnome" is just a beginning, and a full path is
// refused even where it equals the listed command.
TEST(ApplicationChoice, RefusesNamesThatFitNoneOrSeveral) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"totem", "no installed application is named `totem`"},
      {"/usr/bin/vlc", "no installed application is named `/usr/bin/vlc`"},
      {"Vlc", "no installed application is named `Vlc`"},
      {"org.gnome", "no installed application is named `org.gnome`"},
      {".desktop", "no installed application is named `.desktop`"},
      {"", "no application is named"},
      {"env",
       "application `env` could be any of tool-a.desktop, tool-b.desktop; name one by its id"},
      {"Tool",
       "application `Tool` could be any of tool-a.desktop, tool-b.desktop; name one by its id"},
  };
  for (const auto& [name, message] : cases) {
    const auto chosen = choose_application(kInstalled, name);
    ASSERT_FALSE(chosen.ok()) << name;
    EXPECT_EQ(chosen.error().message, message);
  }
  // With nothing installed, even a well-formed name is an error.
  EXPECT_FALSE(choose_application({}, "vlc").ok());
}

// A file is a URI too, so the application that takes URIs opens both files and links, while the
// one that takes paths is refused for https and mailto alike.
TEST(ApplicationChoice, FilesNeedAnApplicationThatTakesPathsOrUrisLinksOneThatTakesUris) {
  const InstalledApplication& paths = kInstalled[0];
  const InstalledApplication& uris = kInstalled[1];
  const InstalledApplication& neither = kInstalled[6];
  EXPECT_TRUE(check_opens(paths, "file:///srv/a.txt").ok());
  EXPECT_TRUE(check_opens(uris, "file:///srv/a.txt").ok());
  EXPECT_TRUE(check_opens(uris, "https://a.example/").ok());
  const std::vector<std::tuple<InstalledApplication, std::string, std::string>> refused = {
      {paths, "https://a.example/",
       "application `org.gnome.TextEditor.desktop` does not open links"},
      {paths, "mailto:a@example.com",
       "application `org.gnome.TextEditor.desktop` does not open links"},
      {neither, "file:///srv/a.txt", "application `no-command.desktop` does not open files"},
  };
  for (const auto& [app, uri, message] : refused) {
    const auto opens = check_opens(app, uri);
    ASSERT_FALSE(opens.ok()) << uri;
    EXPECT_EQ(opens.error().message, message);
  }
}

}  // namespace
}  // namespace capsule::platform::gtk
