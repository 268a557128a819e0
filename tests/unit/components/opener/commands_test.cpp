/*
 * Runs the opener's three commands against a FakeOpener that records what it is told to open or
 * reveal. A test's JSON payload becomes an InvokeBody, then CommandArgs, and goes to the command
 * with a ScopeSource, the function that yields the scopes or an error. The tests then compare the
 * opener's record, or the error text, with what is expected. The fixtures differ in their scope:
 * fixed URL patterns for URLs, patterns built from a temporary folder for paths.
 */
#include "components/opener/commands.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "tests/unit/components/opener/fake_opener.hpp"
#include "tests/unit/components/opener/opener_scope_fixtures.hpp"
#include "tests/unit/components/opener/temp_folder.hpp"
#include "tests/unit/host/bridge/json_body.hpp"

namespace capsule::components::opener {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::entry;
using testing::FakeOpener;
using testing::scope;
using testing::TempFolder;

using Opened = FakeOpener::Opened;

// The source owns the scopes and hands out a copy at every call, so it can be asked repeatedly and
// outlives the argument it was made from.
ScopeSource scopes_of(OpenerScopes scopes) {
  return [scopes = std::move(scopes)] { return Result<OpenerScopes>(scopes); };
}

// Reading the scopes fails the test, but an empty set is still returned so that the command can
// run on to its own result.
ScopeSource never_asked() {
  return [] {
    ADD_FAILURE() << "the scopes were read";
    return Result<OpenerScopes>(OpenerScopes{});
  };
}

class OpenUrl : public ::testing::Test {
 protected:
  Result<void> call(const json& payload) {
    const plugin_api::InvokeBody body = host::bridge::fakes::json_body(payload);
    return open_url(plugin_api::CommandArgs("open_url", body), scopes, opener);
  }

  FakeOpener opener;
  // The first list allows and the second denies. The entry naming vlc covers its URLs when they
  // are opened with vlc, and the entries without a program do not cover a request that names one.
  ScopeSource scopes = scopes_of({scope(
      {entry("url", "https://allowed.example/*"), entry("url", "https://apps.example/*", "vlc")},
      {entry("url", "https://allowed.example/private/*")})});
};

TEST_F(OpenUrl, OpensTheSerialisedUrlThatTheScopeJudged) {
  ASSERT_TRUE(call({{"url", "HTTPS://Allowed.EXAMPLE/a b?q=1"}}).ok());
  ASSERT_TRUE(call({{"url", "https://apps.example/film"}, {"with", "vlc"}}).ok());
  ASSERT_TRUE(call({{"url", "https://allowed.example/"}, {"with", nullptr}}).ok());
  EXPECT_EQ(opener.opened, (std::vector<Opened>{{"https://allowed.example/a%20b?q=1", {}},
                                                {"https://apps.example/film", "vlc"},
                                                {"https://allowed.example/", {}}}));
}

// The messages quote the normalised URL, which shows what was judged: "\.\private/x" after the
// host reads as "/./private/x" and so becomes "/private/x", which the deny entry matches.
TEST_F(OpenUrl, RefusesWhatTheScopeDoesNotAllowAndOpensNothing) {
  const std::vector<std::pair<json, std::string>> cases = {
      {{{"url", "https://elsewhere.example/"}},
       "opening URL https://elsewhere.example/ is not allowed by the opener scope"},
      {{{"url", "https://allowed.example/private/x"}},
       "opening URL https://allowed.example/private/x is not allowed by the opener scope"},
      {{{"url", "https://allowed.example/x"}, {"with", "vlc"}},
       "opening URL https://allowed.example/x with vlc is not allowed by the opener scope"},
      // The text as sent slips past the deny entry; the URL it stands for does not.
      {{{"url", "https://allowed.example/public/../private/x"}},
       "opening URL https://allowed.example/private/x is not allowed by the opener scope"},
      {{{"url", "https://allowed.example\\.\\private/x"}},
       "opening URL https://allowed.example/private/x is not allowed by the opener scope"},
      {{{"url", "not a url"}}, "invalid URL not a url: relative URL without a base"},
  };
  for (const auto& [payload, message] : cases) {
    const auto done = call(payload);
    ASSERT_FALSE(done.ok()) << payload.dump();
    EXPECT_EQ(done.error().message, message);
  }
  // One opener serves all the cases, so this single check covers every refusal above.
  EXPECT_TRUE(opener.opened.empty());
}

TEST_F(OpenUrl, PassesOnScopeAndOpenerFailures) {
  scopes = [] { return Result<OpenerScopes>(make_error("bad scope")); };
  auto done = call({{"url", "https://allowed.example/"}});
  ASSERT_FALSE(done.ok());
  EXPECT_EQ(done.error().message, "bad scope");

  // The scope has to allow the URL here, or the call would be refused before it reached the
  // failing opener.
  scopes = scopes_of({scope({entry("url", "https://*")})});
  opener.failure = "no application opens https://allowed.example/: no handler";
  done = call({{"url", "https://allowed.example/"}});
  ASSERT_FALSE(done.ok());
  EXPECT_EQ(done.error().message, *opener.failure);
}

// Arguments are checked before the scopes are read: each case passes never_asked(), so a command
// that consulted the scopes first would fail the test even with the right message.
TEST(OpenerPayloads, MissingOrMistypedArgumentsAreRefusedWithTheBridgeTexts) {
  struct Case {
    const char* command;
    // Either a JSON payload or raw bytes, since a bytes payload has no keys and gets an error of
    // its own.
    std::variant<json, plugin_api::RawBody> payload;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"open_url", json::object(), "command open_url missing required key url"},
      {"open_url", json{{"url", 5}},
       "invalid args `url` for command `open_url`: invalid type: integer `5`, expected a string"},
      {"open_url", json{{"url", "https://a.example/"}, {"with", false}},
       "invalid args `with` for command `open_url`: invalid type: boolean `false`, expected a "
       "string"},
      {"open_url", plugin_api::RawBody{"https://a.example/"},
       "command open_url expected a value for key url but the IPC call used a bytes payload"},
      {"open_path", json{{"with", "vlc"}}, "command open_path missing required key path"},
      {"open_path", json{{"path", ""}}, "the path is empty"},
      {"reveal_item_in_dir", json::object(),
       "command reveal_item_in_dir missing required key paths"},
      {"reveal_item_in_dir", json{{"paths", "/tmp"}},
       "invalid args `paths` for command `reveal_item_in_dir`: invalid type: string \"/tmp\", "
       "expected a sequence"},
      {"reveal_item_in_dir", json{{"paths", {"/tmp", 3}}},
       "invalid args `paths` for command `reveal_item_in_dir`: invalid type: integer `3`, "
       "expected a string"},
      {"reveal_item_in_dir", json{{"paths", json::array()}},
       "reveal_item_in_dir needs at least one path"},
  };
  for (const Case& c : cases) {
    FakeOpener opener;
    // Null when the case holds JSON, which then goes through the page's parser instead.
    const auto* raw = std::get_if<plugin_api::RawBody>(&c.payload);
    const plugin_api::InvokeBody body =
        raw ? plugin_api::InvokeBody(*raw)
            : host::bridge::fakes::json_body(std::get<json>(c.payload));
    const plugin_api::CommandArgs args(c.command, body);
    const std::string command = c.command;
    const auto done = command == "open_url"    ? open_url(args, never_asked(), opener)
                      : command == "open_path" ? open_path(args, never_asked(), opener)
                                               : reveal_item_in_dir(args, never_asked(), opener);
    ASSERT_FALSE(done.ok()) << c.message;
    EXPECT_EQ(done.error().message, c.message);
    EXPECT_TRUE(opener.opened.empty() && opener.revealed.empty());
  }
}

// Each test gets a fresh folder and opener. The scopes are built inside the calls because the
// folder's path is known only at run time.
class PathCommands : public ::testing::Test {
 protected:
  Result<void> open(const std::string& path) {
    const plugin_api::InvokeBody body = host::bridge::fakes::json_body({{"path", path}});
    return open_path(plugin_api::CommandArgs("open_path", body),
                     scopes_of({scope({entry("path", (folder.path().string() + "/*").c_str())})}),
                     opener);
  }
  // Everything under the folder is allowed except paths starting with "secret" at its top.
  Result<void> reveal(const json& paths) {
    const plugin_api::InvokeBody body = host::bridge::fakes::json_body({{"paths", paths}});
    return reveal_item_in_dir(
        plugin_api::CommandArgs("reveal_item_in_dir", body),
        scopes_of({scope({entry("path", (folder.path().string() + "/*").c_str())},
                         {entry("path", (folder.path().string() + "/secret*").c_str())})}),
        opener);
  }

  TempFolder folder;
  FakeOpener opener;
};

// Dots and symlinks are resolved before the scope is asked, and the opener gets the resolved path.
// A file that does not exist yet is still passed on.
TEST_F(PathCommands, OpenPathJudgesAndOpensTheResolvedAbsolutePath) {
  const fs::path report = folder.file("docs/report.pdf");
  fs::create_directory_symlink("/etc", folder / "etc-link");

  ASSERT_TRUE(open(report.string()).ok());
  ASSERT_TRUE(open((folder / "docs/./../docs/report.pdf").string()).ok());
  ASSERT_TRUE(open((folder / "not-yet-there.txt").string()).ok());

  // A relative path is taken from the working directory, which belongs to the whole process. It is
  // restored before the assertion, which would otherwise leave the test early and the directory
  // changed. The name "-rf" reaches the opener as an absolute path, so it no longer begins with a
  // dash.
  const fs::path before = fs::current_path();
  fs::current_path(folder.path());
  const auto dash = open("-rf");
  fs::current_path(before);
  ASSERT_TRUE(dash.ok()) << dash.error().message;

  EXPECT_EQ(opener.opened, (std::vector<Opened>{{report.string(), {}},
                                                {report.string(), {}},
                                                {(folder / "not-yet-there.txt").string(), {}},
                                                {(folder / "-rf").string(), {}}}));

  // Both spellings start inside the folder and match its pattern as text, yet end at /etc/passwd.
  // The first climbs from docs to the folder, to its parent and to the root, which needs a folder
  // at most two levels deep.
  for (const fs::path& outside :
       {folder / "docs/../../../etc/passwd", folder / "etc-link/passwd"}) {
    const auto done = open(outside.string());
    ASSERT_FALSE(done.ok()) << outside;
    EXPECT_EQ(done.error().message, "opening path /etc/passwd is not allowed by the opener scope");
  }
  // The explicit length of 6 keeps the NUL and what follows it; without it the string would end at
  // the NUL.
  const auto nul = open((folder / "a").string() + std::string("\0/../x", 6));
  ASSERT_FALSE(nul.ok());
  EXPECT_NE(nul.error().message.find("contains a NUL character"), std::string::npos);
  // Still the four successful calls from above: the refused ones added nothing.
  EXPECT_EQ(opener.opened.size(), 4u);
}

TEST_F(PathCommands, RevealShowsCanonicalPathsInTheScopeAndFailsWithOneText) {
  const fs::path a = folder.file("one/a.txt");
  const fs::path b = folder.file("two/b.txt");
  fs::create_directory_symlink(folder / "two", folder / "alias");
  ASSERT_TRUE(
      reveal({(folder / "one/../one/a.txt").string(), (folder / "alias/b.txt").string()}).ok());
  // Both paths arrive in one call to the opener, in the order given, with the alias replaced by
  // the real folder.
  ASSERT_EQ(opener.revealed.size(), 1u);
  EXPECT_EQ(opener.revealed[0], (std::vector<fs::path>{a, b}));

  // Missing, outside the scope, denied, unreadable as a path, or failing in the opener: one
  // text for all, naming no path and no reason.
  fs::create_directory_symlink("/etc", folder / "etc-link");
  // Matches the allow pattern as well as the deny pattern, and the deny wins.
  const fs::path denied = folder.file("secret.txt");
  const std::vector<std::string> refused = {(folder / "gone.txt").string(),
                                            "/etc/passwd",
                                            (folder / "etc-link/passwd").string(),
                                            (folder / "one/../../outside").string(),
                                            denied.string(),
                                            "",
                                            (folder / "a").string() + std::string("\0", 1)};
  for (const std::string& path : refused) {
    // The allowed file goes first, so this also shows that one bad path refuses the whole request
    // rather than revealing the rest.
    const auto done = reveal({a.string(), path});
    ASSERT_FALSE(done.ok()) << path;
    EXPECT_EQ(done.error().message, "the items cannot be revealed") << path;
  }
  // The opener's own text names a path, which must not come through to the caller. open_url, by
  // contrast, passes the opener's message on.
  opener.failure = "org.freedesktop.FileManager1 said: no such file /home/x";
  const auto failing = reveal({a.string()});
  ASSERT_FALSE(failing.ok());
  EXPECT_EQ(failing.error().message, "the items cannot be revealed");
  // The one entry is from the successful call at the top, so no refused request revealed even its
  // allowed file.
  EXPECT_EQ(opener.revealed.size(), 1u);
}

}  // namespace
}  // namespace capsule::components::opener
