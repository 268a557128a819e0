/*
 * Checks how a permission set turns a command, a window label, a web view label and an origin into
 * the grants that admit the call. The compiled set must refuse each call tried on it. A richer
 * set, built by hand with numbered grants, shows which ones match, and the expectations compare
 * those numbers. The last tests cover building: what is refused and what is kept.
 */
#include "config/permissions/permission_set.hpp"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "config/permissions/compiled_catalogue.hpp"
#include "config/permissions/compiled_permission_set.hpp"
#include "tests/unit/config/permissions/grant_fixtures.hpp"

namespace capsule::config::permissions {
namespace {

using namespace permissions::testing;
using Ids = std::optional<std::vector<std::uint64_t>>;

// Mixes well-formed calls with near misses: a plugin name without a command, a name without the
// plugin prefix, a capital P and an empty command. None may slip through, from the service's page
// or from a local one.
TEST(CompiledPermissionSet, GrantsNothingToAnyPage) {
  const PermissionSet set = compiled_permission_set();
  // One empty segment is the path of a page at the root, `/`.
  const Origin service = page("https", "capsule.keplow.com", {""});
  struct Call {
    const char* command;
    Origin origin;
  };
  const Call calls[] = {
      {"plugin:opener|open_url", service},
      {"plugin:opener|open_url", LocalOrigin{}},  // a page of shell://localhost
      {"plugin:event|listen", service},
      {"plugin:event|listen", LocalOrigin{}},
      {"plugin:opener", service},
      {"plugin:__SHELL_CHANNEL__|fetch", service},
      {"greet", service},
      {"Plugin:opener|open_url", service},
      {"plugin:window|set_title", LocalOrigin{}},
      {"", service},
  };
  for (const Call& call : calls) {
    EXPECT_FALSE(set.resolve_access(call.command, "main", "main", call.origin)) << call.command;
  }
  EXPECT_FALSE(set.has_app_manifest());
  EXPECT_EQ(set.catalogue().size(), 11u);
}

class GrantedSet : public ::testing::Test {
 protected:
  // The grants are numbered from 1 to 10 across the tables, so an id in an expectation points to
  // exactly one grant.
  static PermissionSet make() {
    PermissionTables tables;
    tables.allowed["plugin:opener|open_url"] = {
        grant(1, remote("https://*.example.com/*"), {"main"}),
        grant(2, LocalContext{}, {"main"}),
        grant(3, remote("https://app.example.com/docs/*"), {"main"}),
    };
    tables.allowed["plugin:window|set_title"] = {
        grant(4, LocalContext{}, {"main"}, {"side-*"}),
        grant(5, LocalContext{}, {"win-[0-9]"}),
    };
    tables.allowed["plugin:event|listen"] = {
        grant(6, LocalContext{}, {"*"}),
        grant(7, remote("https://*"), {"*"}),
    };
    // A denying grant refuses by its context alone; its labels play no part.
    tables.denied["plugin:event|listen"] = {grant(8, LocalContext{}, {"nobody"})};
    tables.allowed["plugin:opener|open_path"] = {
        grant(9, remote("https://app.example.com/*"), {"main"}),
    };
    tables.denied["plugin:opener|open_path"] = {
        grant(10, remote("https://app.example.com/private/*"), {}),
    };
    // Each numbered grant needs an entry here, even an empty one, or the set would not build.
    for (std::uint64_t id = 1; id <= 10; ++id) tables.command_scopes[id] = {};
    auto set = PermissionSet::build(compiled_catalogue(), std::move(tables));
    EXPECT_TRUE(set.ok()) << set.error().message;
    return std::move(*set);
  }

  const PermissionSet set_ = make();
};

TEST_F(GrantedSet, ResolvesAccess) {
  const Origin app = page("https", "app.example.com", {"x"});
  struct Case {
    // In the table below, empty braces stand for a refusal, not for an admission with no grants.
    const char* command;
    const char* window;
    const char* webview;
    Origin origin;
    Ids expected;
  };
  // The page at `docs/a` matches grants 1 and 3, which come back in table order; with `http` or
  // another host neither fits. Window `other` with web view `side-1` gets grant 4 by its web view,
  // and window `main` with web view `x` gets it by its window. A local `listen` is refused
  // although grant 6 matches, because grant 8 denies the local context; a remote page is untouched
  // by that and gets grant 7. Under `private`, grant 10 overrides grant 9. The trailing space in
  // the last command makes it a different command.
  const Case cases[] = {
      {"plugin:opener|open_url", "main", "main", app, Ids{{1}}},
      {"plugin:opener|open_url", "main", "main", page("https", "app.example.com", {"docs", "a"}),
       Ids{{1, 3}}},
      {"plugin:opener|open_url", "main", "main", page("http", "app.example.com", {"x"}), {}},
      {"plugin:opener|open_url", "main", "main", page("https", "example.org", {""}), {}},
      {"plugin:opener|open_url", "main", "main", LocalOrigin{}, Ids{{2}}},
      {"plugin:opener|open_url", "other", "other", LocalOrigin{}, {}},
      {"plugin:window|set_title", "other", "side-1", LocalOrigin{}, Ids{{4}}},
      {"plugin:window|set_title", "main", "x", LocalOrigin{}, Ids{{4}}},
      {"plugin:window|set_title", "win-3", "x", LocalOrigin{}, Ids{{5}}},
      {"plugin:window|set_title", "win-x", "x", LocalOrigin{}, {}},
      {"plugin:window|set_title", "main", "main", app, {}},
      {"plugin:event|listen", "main", "main", LocalOrigin{}, {}},
      {"plugin:event|listen", "main", "main", page("https", "a.b", {""}), Ids{{7}}},
      {"plugin:opener|open_path", "main", "main", page("https", "app.example.com", {"public"}),
       Ids{{9}}},
      {"plugin:opener|open_path",
       "main",
       "main",
       page("https", "app.example.com", {"private", "x"}),
       {}},
      {"plugin:opener|reveal_item_in_dir", "main", "main", LocalOrigin{}, {}},
      {"plugin:opener|open_url ", "main", "main", LocalOrigin{}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ids(set_.resolve_access(c.command, c.window, c.webview, c.origin)), c.expected)
        << c.command << " from window " << c.window << ", web view " << c.webview << ", "
        << (std::holds_alternative<LocalOrigin>(c.origin) ? "local" : "remote");
  }
}

// The returned grants must be complete in themselves, with the pattern text and the labels they
// were built from.
TEST_F(GrantedSet, ReturnsCopiesOfTheGrants) {
  auto grants = set_.resolve_access("plugin:opener|open_url", "main", "main",
                                    page("https", "app.example.com", {"x"}));
  ASSERT_TRUE(grants);
  ASSERT_EQ(grants->size(), 1u);
  // A pointer is asked for so that a grant with another kind of context fails the test instead of
  // throwing.
  const auto* context = std::get_if<RemoteContext>(&grants->front().context);
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->pattern_text, "https://*.example.com/*");
  ASSERT_EQ(grants->front().window_labels.size(), 1u);
  EXPECT_EQ(grants->front().window_labels.front().pattern(), "main");
}

TEST(PermissionSetBuild, RefusesAGrantWithAnUnknownScopeId) {
  PermissionTables tables;
  // The id has no entry in the scope table. Placing the grant among the denied ones shows that
  // this table is checked too, and the message has to name the id.
  tables.denied["plugin:opener|open_url"] = {grant(42, LocalContext{}, {"main"})};
  auto set = PermissionSet::build({}, std::move(tables));
  ASSERT_FALSE(set.ok());
  EXPECT_NE(set.error().message.find("42"), std::string::npos) << set.error().message;
}

TEST(PermissionSetBuild, KeepsTheManifestFlag) {
  // An empty catalogue and empty tables are valid input, so the flag can be tested on its own.
  auto set = PermissionSet::build({}, PermissionTables{.app_manifest = true});
  ASSERT_TRUE(set.ok());
  EXPECT_TRUE(set->has_app_manifest());
}

}  // namespace
}  // namespace capsule::config::permissions
