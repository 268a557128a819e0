/*
 * Tests the two halves of the opener's scope rules: reading one JSON entry, and judging a target
 * against a list of scopes. Reading is strict, so an entry with an unknown key or a wrong type is
 * an error and is not skipped. Judging combines all scopes: one matching allow entry is enough,
 * and one matching deny entry anywhere overrules it. The result is success or a message naming the
 * target.
 */
#include "components/opener/opener_scope.hpp"

#include <gtest/gtest.h>

#include "tests/unit/components/opener/opener_scope_fixtures.hpp"

namespace capsule::components::opener {
namespace {

using testing::entry;
using testing::scope;

TEST(OpenerScopeEntry, ReadsUrlAndPathEntriesWithAnOptionalApplication) {
  auto url = read_scope_entry(entry("url", "https://*"));
  ASSERT_TRUE(url.ok()) << url.error().message;
  EXPECT_EQ(url->kind, TargetKind::url);
  EXPECT_EQ(url->pattern.pattern(), "https://*");
  // No app key leaves the field empty, which later limits the entry to the default handler.
  EXPECT_FALSE(url->app);

  auto path = read_scope_entry(entry("path", "/srv/*", "eog"));
  ASSERT_TRUE(path.ok()) << path.error().message;
  EXPECT_EQ(path->kind, TargetKind::path);
  ASSERT_TRUE(path->app);
  EXPECT_EQ(path->app->pattern(), "eog");
}

TEST(OpenerScopeEntry, RefusesEntriesItCannotReadFully) {
  const std::vector<std::pair<config::permissions::ScopeValue, std::string>> cases = {
      {"https://*", R"(invalid opener scope entry "https://*": expected a map)"},
      {config::permissions::ScopeValue::object(),
       "invalid opener scope entry {}: expected a `url` or a `path`"},
      {{{"url", "a"}, {"path", "b"}},
       "invalid opener scope entry {\"path\":\"b\",\"url\":\"a\"}: expected only one of `url` "
       "and `path`"},
      {{{"urls", "https://*"}},
       R"(invalid opener scope entry {"urls":"https://*"}: unknown key `urls`)"},
      {{{"url", 7}}, R"(invalid opener scope entry {"url":7}: patterns must be texts)"},
      {{{"url", "a"}, {"app", true}},
       R"(invalid opener scope entry {"app":true,"url":"a"}: patterns must be texts)"},
      {{{"path", "/x\\"}},
       R"(invalid opener scope entry {"path":"/x\\"}: glob pattern `/x\` ends with an escape)"},
  };
  for (const auto& [value, message] : cases) {
    auto read = read_scope_entry(value);
    ASSERT_FALSE(read.ok()) << value.dump();
    EXPECT_EQ(read.error().message, message);
  }
}

// The name only labels a failing case. The third part of the target is the application, and empty
// means the default handler.
struct AccessCase {
  const char* name;
  OpenTarget target;
  bool allowed;
};

TEST(OpenerScopes, AllowsWhatSomeScopeAllowsAndNoScopeDenies) {
  // Each scope has its allow list first and its deny list second. The second scope covers the
  // application forms: no app, a fixed "vlc", and "*" for any application.
  const OpenerScopes scopes = {
      scope({entry("url", "https://*"), entry("path", "/srv/share/*")},
            {entry("url", "https://bank.example/*")}),
      scope({entry("url", "mailto:*"), entry("url", "https://media.example/*", "vlc"),
             entry("url", "https://apps.example/*", "*")},
            {entry("path", "*.key"), entry("url", "https://*", "curl")}),
  };
  const std::vector<AccessCase> cases = {
      {"allowed by the first scope", {TargetKind::url, "https://news.example/a", {}}, true},
      {"allowed by the second scope", {TargetKind::url, "mailto:a@b.example", {}}, true},
      {"matching no allow entry", {TargetKind::url, "ftp://files.example/", {}}, false},
      {"deny over allow, same scope", {TargetKind::url, "https://bank.example/pay", {}}, false},
      {"path allowed", {TargetKind::path, "/srv/share/report.pdf", {}}, true},
      {"deny of another scope", {TargetKind::path, "/srv/share/server.key", {}}, false},
      {"url patterns do not admit paths", {TargetKind::path, "https://news.example/", {}}, false},
      {"path patterns do not admit urls", {TargetKind::url, "/srv/share/a", {}}, false},
      {"the application the entry names",
       {TargetKind::url, "https://media.example/x", "vlc"},
       true},
      {"another application", {TargetKind::url, "https://media.example/x", "chromium"}, false},
      {"an entry without app admits no application",
       {TargetKind::url, "https://news.example/", "firefox"},
       false},
      {"an entry with app admits the default handler too",
       {TargetKind::url, "https://media.example/x", {}},
       true},
      {"any application", {TargetKind::url, "https://apps.example/x", "firefox"}, true},
      {"a deny entry naming the application",
       {TargetKind::url, "https://apps.example/x", "curl"},
       false},
  };
  for (const AccessCase& c : cases) {
    const auto checked = check_scopes(scopes, c.target);
    EXPECT_EQ(checked.ok(), c.allowed) << c.name;
  }
}

TEST(OpenerScopes, WithoutAnyAllowEntryEverythingIsRefused) {
  const OpenTarget target{TargetKind::url, "https://example.com/", {}};
  // No scope at all, a scope with no entries, and a scope with only a deny entry: all three end in
  // the same refusal, so an empty configuration allows nothing.
  for (const OpenerScopes& scopes :
       {OpenerScopes{}, OpenerScopes{scope({})}, OpenerScopes{scope({}, {entry("url", "x")})}}) {
    const auto checked = check_scopes(scopes, target);
    ASSERT_FALSE(checked.ok());
    EXPECT_EQ(checked.error().message,
              "opening URL https://example.com/ is not allowed by the opener scope");
  }
}

TEST(OpenerScopes, TheRefusalNamesTheTargetAndTheApplication) {
  const auto checked =
      check_scopes({scope({entry("path", "/srv/*")})}, {TargetKind::path, "/srv/a", "vlc"});
  ASSERT_FALSE(checked.ok());
  EXPECT_EQ(checked.error().message,
            "opening path /srv/a with vlc is not allowed by the opener scope");
}

}  // namespace
}  // namespace capsule::components::opener
