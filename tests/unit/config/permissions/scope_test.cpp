/*
 * Checks how raw scope values become typed ones and how the results are kept. A caller passes a
 * converter; the set runs it on the values behind the admitting grants and hands out shared
 * pointers to the result. The tests count converter calls to see when a kept result is used again,
 * and compare pointers to see that it is the same object. The last two work on the cache directly,
 * including from several threads.
 */
#include "config/permissions/scope.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "config/permissions/permission_set.hpp"
#include "tests/unit/config/permissions/grant_fixtures.hpp"

namespace capsule::config::permissions {
namespace {

using namespace permissions::testing;

struct PathScope {
  std::string path;
};

class Scopes : public ::testing::Test {
 protected:
  Scopes() {
    PermissionTables tables;
    // The grant without a scope id sits between the two others, so skipping it must not shift or
    // drop the scope that follows.
    tables.allowed["plugin:fs|read"] = {grant(1, LocalContext{}, {"*"}),
                                        Grant{std::nullopt, globs({"*"}), {}, LocalContext{}},
                                        grant(2, LocalContext{}, {"*"})};
    // Scope 1 costs two conversions, one for each list, and scope 2 costs one: three for a call
    // that both grants admit.
    tables.command_scopes[1] = {.allow = {{{"path", "/a"}}}, .deny = {{{"path", "/a/secret"}}}};
    tables.command_scopes[2] = {.allow = {{{"path", "/b"}}}};
    // No grant in the table uses this scope. Its text value passes the build and fails once it is
    // converted.
    tables.command_scopes[3] = {.allow = {"not a map"}};
    tables.global_scopes["fs"] = {.deny = {{{"path", "/etc"}}}};
    auto set = PermissionSet::build({}, std::move(tables));
    EXPECT_TRUE(set.ok());
    // The set can be built only after the tables are filled, hence a pointer assigned in the
    // constructor body.
    set_ = std::make_unique<PermissionSet>(std::move(*set));
  }

  // The converter holds `this`, so it must not be used after the fixture is gone.
  ScopeConverter<PathScope> counting_converter() {
    return [this](const ScopeValue& value) -> Result<PathScope> {
      // Counted before the value is checked, so failed attempts count as well.
      ++conversions_;
      if (!value.is_object() || !value.contains("path") || !value["path"].is_string()) {
        return make_error("a path scope needs a `path` text");
      }
      return PathScope{value["path"].get<std::string>()};
    };
  }

  std::unique_ptr<PermissionSet> set_;
  std::atomic<int> conversions_ = 0;
};

TEST_F(Scopes, CommandScopesFollowTheAdmittingGrants) {
  auto grants = set_->resolve_access("plugin:fs|read", "main", "main", LocalOrigin{});
  ASSERT_TRUE(grants);
  auto scopes = set_->command_scopes(*grants, counting_converter());
  ASSERT_TRUE(scopes.ok()) << scopes.error().message;
  ASSERT_EQ(scopes->size(), 2u);  // the grant without a scope id adds none
  EXPECT_EQ((*scopes)[0]->allow.front().path, "/a");
  EXPECT_EQ((*scopes)[0]->deny.front().path, "/a/secret");
  EXPECT_EQ((*scopes)[1]->allow.front().path, "/b");
  EXPECT_TRUE((*scopes)[1]->deny.empty());
}

TEST_F(Scopes, ConvertsOncePerScopeId) {
  auto grants = set_->resolve_access("plugin:fs|read", "main", "main", LocalOrigin{});
  ASSERT_TRUE(grants);
  auto first = set_->command_scopes(*grants, counting_converter());
  auto second = set_->command_scopes(*grants, counting_converter());
  ASSERT_TRUE(first.ok() && second.ok());
  // The first call converts `/a`, `/a/secret` and `/b`; the second converts nothing.
  EXPECT_EQ(conversions_, 3);
  // Compares shared pointers, so equal content in two separate objects would not pass.
  EXPECT_EQ((*first)[0], (*second)[0]);
}

TEST_F(Scopes, AFailedConversionIsReportedEveryTimeAndNotKept) {
  const std::vector<Grant> grants = {grant(3, LocalContext{}, {"*"})};
  for (int attempt = 1; attempt <= 2; ++attempt) {
    auto scopes = set_->command_scopes(grants, counting_converter());
    ASSERT_FALSE(scopes.ok());
    EXPECT_EQ(scopes.error().message, "a path scope needs a `path` text");
    // The count grows with each attempt, which shows that the converter ran again and the failure
    // was not stored.
    EXPECT_EQ(conversions_, attempt);
  }
}

TEST_F(Scopes, AScopeIdOutsideTheTableIsAnError) {
  // Calls with a grant made by hand, because a set holding a grant with an unknown id could not
  // have been built.
  auto scopes = set_->command_scopes({grant(9, LocalContext{}, {"*"})}, counting_converter());
  ASSERT_FALSE(scopes.ok());
  EXPECT_EQ(scopes.error().message, "scope id 9 has no scope");
}

TEST_F(Scopes, GlobalScopeIsKeptPerPlugin) {
  auto fs = set_->global_scope("fs", counting_converter());
  ASSERT_TRUE(fs.ok());
  EXPECT_TRUE((*fs)->allow.empty());
  EXPECT_EQ((*fs)->deny.front().path, "/etc");
  // Nothing was stored under this name, which gives an empty scope and not an error.
  auto none = set_->global_scope(kAppScopeName, counting_converter());
  ASSERT_TRUE(none.ok());
  EXPECT_TRUE((*none)->allow.empty() && (*none)->deny.empty());
  auto again = set_->global_scope("fs", counting_converter());
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(*again, *fs);
  // The single value `/etc` was converted once; the empty scope and the repeated request added
  // nothing.
  EXPECT_EQ(conversions_, 1);
}

TEST(ScopeCache, ConvertsOnceUnderConcurrentUse) {
  ScopeCache cache;
  const ResolvedScope scope{.allow = {1, 2, 3}};
  std::atomic<int> conversions = 0;
  const ScopeConverter<int> convert = [&](const ScopeValue& value) -> Result<int> {
    ++conversions;
    return value.get<int>();
  };
  std::vector<std::thread> threads;
  // Sized before the threads start, so each one writes to its own slot and the vector itself never
  // changes.
  std::vector<std::shared_ptr<const TypedScope<int>>> seen(8);
  for (std::size_t i = 0; i < seen.size(); ++i) {
    threads.emplace_back([&, i] { seen[i] = *cache.get_or_convert("", scope, convert); });
  }
  // The slots may be read only after all threads have ended.
  for (std::thread& thread : threads) thread.join();
  // Three values, one conversion each. Without sharing, eight threads would make 24.
  EXPECT_EQ(conversions, 3);
  for (const auto& value : seen) EXPECT_EQ(value, seen.front());
  EXPECT_EQ(seen.front()->allow, (std::vector<int>{1, 2, 3}));
}

// The same name and scope give the number 7 for one type and the text `7` for the other, so the
// type is part of the key. Under `b` the result is 8; a cache that looked at the type alone would
// return 7 again.
TEST(ScopeCache, KeepsOneValuePerTypeAndName) {
  ScopeCache cache;
  const ResolvedScope scope{.allow = {7}};
  const ScopeConverter<int> as_int = [](const ScopeValue& v) -> Result<int> {
    return v.get<int>();
  };
  const ScopeConverter<std::string> as_text = [](const ScopeValue& v) -> Result<std::string> {
    return v.dump();
  };
  EXPECT_EQ((*cache.get_or_convert("a", scope, as_int))->allow.front(), 7);
  EXPECT_EQ((*cache.get_or_convert("a", scope, as_text))->allow.front(), "7");
  EXPECT_EQ((*cache.get_or_convert("b", ResolvedScope{.allow = {8}}, as_int))->allow.front(), 8);
}

}  // namespace
}  // namespace capsule::config::permissions
