/*
 * Pins down the argument vectors for opening targets and showing items, along with the helpers
 * that encode paths, collect folders and check program names. The vectors are compared element by
 * element, so a target must stay one argument whatever it contains. Nothing is started here.
 */
#include "components/opener/launch_plan.hpp"

#include <gtest/gtest.h>

namespace capsule::opener::xdg {
namespace {

namespace fs = std::filesystem;

TEST(OpenerLaunchPlan, OpensWithXdgOpenOrTheProgramTheTargetAsOneArgument) {
  EXPECT_EQ(*open_argv("https://a.example/?q=$(rm -rf ~)&x='1' \"2\""),
            (Argv{"/usr/bin/xdg-open", "https://a.example/?q=$(rm -rf ~)&x='1' \"2\""}));
  EXPECT_EQ(*open_argv("/home/u/My Files/a;b.txt"),
            (Argv{"/usr/bin/xdg-open", "/home/u/My Files/a;b.txt"}));
  EXPECT_EQ(*open_with_argv("/usr/bin/vlc", "/srv/film.mkv"),
            (Argv{"/usr/bin/vlc", "/srv/film.mkv"}));
}

TEST(OpenerLaunchPlan, RefusesTargetsThatWouldNotReachTheOpenerAsThemselves) {
  // The NUL case needs an explicit length of 4, since a string built from the literal alone would
  // end after "/a".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"--help", "refusing to open --help: it reads as an option"},
      {"-rf", "refusing to open -rf: it reads as an option"},
      {std::string("/a\0b", 4),
       "refusing to open " + std::string("/a\0b", 4) + ": it contains a NUL character"},
      {"", "nothing to open"},
  };
  for (const auto& [target, message] : cases) {
    // Both ways of opening must refuse a target with the same message, whether or not a program is
    // named.
    for (const auto& argv : {open_argv(target), open_with_argv("/usr/bin/vlc", target)}) {
      ASSERT_FALSE(argv.ok()) << target;
      EXPECT_EQ(argv.error().message, message);
    }
  }
}

TEST(OpenerLaunchPlan, ShowsItemsThroughTheFileManagerService) {
  // dbus-send separates array elements at commas, so a comma inside a path must become %2C. Here
  // "x y,z%.pdf" turns into "x%20y%2Cz%25.pdf" and the list keeps exactly two items.
  EXPECT_EQ(show_items_argv({"/home/u/a.txt", "/srv/x y,z%.pdf"}),
            (Argv{"/usr/bin/dbus-send", "--session", "--print-reply", "--type=method_call",
                  "--dest=org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                  "org.freedesktop.FileManager1.ShowItems",
                  "array:string:file:///home/u/a.txt,file:///srv/x%20y%2Cz%25.pdf", "string:"}));
}

TEST(OpenerLaunchPlan, FileUrisEncodeEverythingButUnreservedBytesAndSlashes) {
  EXPECT_EQ(file_uri("/a-b_c.d~e/F9"), "file:///a-b_c.d~e/F9");
  EXPECT_EQ(file_uri("/x:y?z#w&v=u"), "file:///x%3Ay%3Fz%23w%26v%3Du");
  EXPECT_EQ(file_uri("/云舟/\xff"), "file:///%E4%BA%91%E8%88%9F/%FF");
}

TEST(OpenerLaunchPlan, ContainingFoldersComeOnceInItemOrder) {
  // /b/3 repeats the folder /b and is dropped. The root is its own folder, and /a then adds
  // nothing because it lies in the root too.
  EXPECT_EQ(containing_folders({"/b/1", "/a/2", "/b/3", "/", "/a"}),
            (std::vector<fs::path>{"/b", "/a", "/"}));
}

TEST(OpenerLaunchPlan, ApplicationsAreNamedByPlainProgramNames) {
  for (const char* name :
       {"firefox", "firefox-esr", "gnome-text-editor", "vlc", "python3.11", "g++", "my_app"}) {
    EXPECT_TRUE(check_program_name(name).ok()) << name;
  }
  // Separators, a leading dot or dash, spaces, shell characters and a trailing newline are each
  // refused, as is the empty name.
  for (const char* name : {"", "/usr/bin/firefox", "../bin/sh", "bin/sh", ".hidden", "-x",
                           "fire fox", "a;b", "~", "sh\n"}) {
    const auto checked = check_program_name(name);
    ASSERT_FALSE(checked.ok()) << name;
    EXPECT_EQ(checked.error().message,
              "application `" + std::string(name) + "` is not a plain program name");
  }
}

}  // namespace
}  // namespace capsule::opener::xdg
