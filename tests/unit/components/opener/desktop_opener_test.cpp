/*
 * Checks how DesktopOpener turns targets into calls on a desktop, using a fake that records each
 * call and returns prepared results. A target first becomes a URI or is refused, and only then
 * reaches the desktop with or without an application name. Revealing items first asks the desktop
 * to show them and falls back to opening their folders. The fixture shares the fake with the
 * opener, so tests can set its failures and read its records between calls.
 */
#include "components/opener/desktop_opener.hpp"

#include <gtest/gtest.h>

namespace capsule::components::opener {
namespace {

// Records what the opener hands the desktop instead of starting anything.
class FakeDesktop final : public platform::Desktop {
 public:
  struct Opened {
    std::optional<std::string> application;
    std::string uri;
    friend bool operator==(const Opened&, const Opened&) = default;
  };

  Result<void> open(const std::string& uri) override {
    // Recorded before the failure is returned, so attempts that fail are counted too.
    opened.push_back({std::nullopt, uri});
    if (open_failure) return make_error(*open_failure);
    return {};
  }
  Result<void> open_with(const std::string& application, const std::string& uri) override {
    opened.push_back({application, uri});
    // One fixed name stands for an application that is not installed; other names succeed.
    if (application == "totem") return make_error("no installed application is named `totem`");
    return {};
  }
  Result<void> show_items(const std::vector<std::string>& uris) override {
    shown.push_back(uris);
    return show_result;
  }

  std::vector<Opened> opened;
  std::vector<std::vector<std::string>> shown;
  std::optional<std::string> open_failure;
  Result<void> show_result;
};

class DesktopOpenerTest : public ::testing::Test {
 protected:
  std::shared_ptr<FakeDesktop> desktop = std::make_shared<FakeDesktop>();
  DesktopOpener opener{desktop};
};

TEST_F(DesktopOpenerTest, OpensUrlsAndPathsWithTheDefaultOrTheNamedApplication) {
  ASSERT_TRUE(opener.open("https://a.example/", std::nullopt).ok());
  ASSERT_TRUE(opener.open("/srv/film 1.mkv", "vlc").ok());
  ASSERT_TRUE(opener.open("https://a.example/x", "Firefox ESR").ok());
  // The path becomes a file URI with its space as %20, while URLs and application names pass
  // through unchanged.
  EXPECT_EQ(desktop->opened,
            (std::vector<FakeDesktop::Opened>{{std::nullopt, "https://a.example/"},
                                              {"vlc", "file:///srv/film%201.mkv"},
                                              {"Firefox ESR", "https://a.example/x"}}));
  EXPECT_TRUE(desktop->shown.empty());
}

TEST_F(DesktopOpenerTest, RefusedTargetsAndUnknownApplicationsOpenNothing) {
  // An option-like target is refused before the desktop is called, so nothing is recorded. The
  // unknown application below does reach the desktop, and the desktop's own message comes back.
  const auto option = opener.open("--help", "vlc");
  ASSERT_FALSE(option.ok());
  EXPECT_EQ(option.error().message, "refusing to open --help: it reads as an option");
  EXPECT_TRUE(desktop->opened.empty());

  const auto unknown = opener.open("/srv/film.mkv", "totem");
  ASSERT_FALSE(unknown.ok());
  EXPECT_EQ(unknown.error().message, "no installed application is named `totem`");
}

TEST_F(DesktopOpenerTest, RevealAsksTheFileManagerAndStopsWhenItAnswers) {
  ASSERT_TRUE(opener.reveal({"/srv/a.txt", "/srv/b c.txt"}).ok());
  // One inner list holding two URIs: both items go out in a single request.
  EXPECT_EQ(
      desktop->shown,
      (std::vector<std::vector<std::string>>{{"file:///srv/a.txt", "file:///srv/b%20c.txt"}}));
  EXPECT_TRUE(desktop->opened.empty());
}

TEST_F(DesktopOpenerTest, RevealOpensTheContainingFoldersWithoutAFileManager) {
  desktop->show_result = make_error("the file manager did not show the items: no such name");
  // /srv/a.txt and /srv/c share a folder, so three items lead to two opens, in the order the
  // folders first appear.
  ASSERT_TRUE(opener.reveal({"/srv/a.txt", "/home/u/b", "/srv/c"}).ok());
  EXPECT_EQ(desktop->opened, (std::vector<FakeDesktop::Opened>{{std::nullopt, "file:///srv"},
                                                               {std::nullopt, "file:///home/u"}}));

  desktop->opened.clear();
  desktop->open_failure = "no application opens file:///srv: no handler";
  const auto done = opener.reveal({"/srv/a.txt", "/home/u/b"});
  ASSERT_FALSE(done.ok());
  EXPECT_EQ(done.error().message, *desktop->open_failure);
  // The first folder fails and ends the call with its error; /home/u is never tried.
  EXPECT_EQ(desktop->opened.size(), 1u);
}

}  // namespace
}  // namespace capsule::components::opener
