/*
 * Tests which command lines XdgOpener builds, without running them. A fake launcher keeps the
 * argument vectors and returns prepared results, while a temporary folder supplies two application
 * folders with programs, a plain file and a folder. Opening goes through start_detached; reveal
 * first goes through run_to_end and falls back to start_detached when that does not succeed.
 */
#include "components/opener/xdg_opener.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tests/unit/opener/temp_folder.hpp"

namespace capsule::opener {
namespace {

namespace fs = std::filesystem;
using Argv = std::vector<std::string>;
using testing::TempFolder;

// Records argument vectors instead of starting anything.
class FakeLauncher final : public ProcessLauncher {
 public:
  // The call is recorded before the failure is returned, so `started` also holds attempts that
  // failed.
  Result<void> start_detached(const Argv& argv) override {
    started.push_back(argv);
    if (start_failure) return make_error(*start_failure);
    return {};
  }
  Result<int> run_to_end(const Argv& argv) override {
    ran.push_back(argv);
    return run_result;
  }

  std::vector<Argv> started;
  std::vector<Argv> ran;
  // While set, start_detached fails with this text.
  std::optional<std::string> start_failure;
  // What run_to_end returns: 0 is a successful exit, another number a failed one, and an error
  // means the program could not be run.
  Result<int> run_result = 0;
};

class XdgOpenerTest : public ::testing::Test {
 protected:
  // Two application folders; "local" is searched first.
  XdgOpenerTest() {
    fs::create_directories(apps / "local");
    fs::create_directories(apps / "system");
    // vlc exists in both folders, so a test can tell which one wins; mpv exists in the second
    // alone, so finding it needs the search to go on.
    program("system/vlc");
    program("local/vlc");
    program("system/mpv");
    // Neither this file, created without execute permission, nor the folder below may count as a
    // program.
    apps.file("system/not-executable");
    fs::create_directories(apps / "system/a-folder");
  }

  // Creates an empty file and makes it executable for its owner, which is enough to be found
  // because nothing here runs it.
  void program(const std::string& name) {
    const fs::path path = apps.file(name);
    fs::permissions(path, fs::perms::owner_all);
  }

  // Must be declared before `opener`, whose initializer uses it. The subfolders are made later, in
  // the constructor body, so the opener is built before they exist.
  TempFolder apps;
  std::shared_ptr<FakeLauncher> launcher = std::make_shared<FakeLauncher>();
  XdgOpener opener{launcher, {apps / "local", apps / "system"}};
};

TEST_F(XdgOpenerTest, OpensWithXdgOpenOrANamedProgramFromTheApplicationFolders) {
  ASSERT_TRUE(opener.open("https://a.example/", std::nullopt).ok());
  ASSERT_TRUE(opener.open("/srv/film.mkv", "vlc").ok());
  ASSERT_TRUE(opener.open("/srv/film.mkv", "mpv").ok());
  EXPECT_EQ(launcher->started,
            (std::vector<Argv>{{"/usr/bin/xdg-open", "https://a.example/"},
                               {(apps / "local/vlc").string(), "/srv/film.mkv"},
                               {(apps / "system/mpv").string(), "/srv/film.mkv"}}));
  EXPECT_TRUE(launcher->ran.empty());
}

TEST_F(XdgOpenerTest, RefusesApplicationsThatAreNoPlainInstalledProgram) {
  const std::string searched = (apps / "local").string() + " or " + (apps / "system").string();
  // The first two names contain a slash and are refused for their form, although both lead to a
  // real vlc. The other three are plain names that match no executable file, and their message
  // lists the folders in search order.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {(apps / "system/vlc").string(),
       "application `" + (apps / "system/vlc").string() + "` is not a plain program name"},
      {"../system/vlc", "application `../system/vlc` is not a plain program name"},
      {"totem", "application `totem` was not found in " + searched},
      {"not-executable", "application `not-executable` was not found in " + searched},
      {"a-folder", "application `a-folder` was not found in " + searched},
  };
  for (const auto& [app, message] : cases) {
    const auto done = opener.open("/srv/film.mkv", app);
    ASSERT_FALSE(done.ok()) << app;
    EXPECT_EQ(done.error().message, message);
  }
  // A refused application must not fall back to the default handler.
  EXPECT_TRUE(launcher->started.empty());
}

TEST_F(XdgOpenerTest, RevealAsksTheFileManagerAndStopsWhenItAnswers) {
  ASSERT_TRUE(opener.reveal({"/srv/a.txt", "/srv/b.txt"}).ok());
  ASSERT_EQ(launcher->ran.size(), 1u);
  EXPECT_EQ(launcher->ran[0].front(), "/usr/bin/dbus-send");
  // Both paths travel in one argument, as file URLs joined by a comma; index 7 counts from the
  // program name at 0.
  EXPECT_EQ(launcher->ran[0].at(7), "array:string:file:///srv/a.txt,file:///srv/b.txt");
  EXPECT_TRUE(launcher->started.empty());
}

TEST_F(XdgOpenerTest, RevealOpensTheContainingFoldersWithoutAFileManagerService) {
  // An exit status of 1 and a failure to run the program at all must lead to the same fallback.
  for (Result<int> failure : {Result<int>(1), Result<int>(make_error("no dbus-send"))}) {
    // Both rounds share one launcher, so the first round's calls have to go before the second is
    // compared.
    launcher->started.clear();
    launcher->run_result = failure;
    ASSERT_TRUE(opener.reveal({"/srv/a.txt", "/home/u/b", "/srv/c"}).ok());
    // Three paths give two calls: /srv/a.txt and /srv/c share the folder /srv, which is opened
    // once, at the place of its first use.
    EXPECT_EQ(launcher->started,
              (std::vector<Argv>{{"/usr/bin/xdg-open", "/srv"}, {"/usr/bin/xdg-open", "/home/u"}}));
  }
  // `run_result` still holds the error from the last round, so reveal takes the fallback again and
  // now fails there too.
  launcher->start_failure = "failed to start /usr/bin/xdg-open: No such file or directory";
  const auto done = opener.reveal({"/srv/a.txt"});
  ASSERT_FALSE(done.ok());
  EXPECT_EQ(done.error().message, *launcher->start_failure);
}

}  // namespace
}  // namespace capsule::opener
