/*
 * Pins the content of the compiled catalogue, a map from key to manifest, so that an accidental
 * change to its data fails a test. Some tests compare fixed lists and counts; others walk the
 * whole catalogue and check a rule for each manifest or permission. The two kinds back each other
 * up: the counts catch a lost or added entry, and the walks catch one with the wrong shape. The
 * tests read the catalogue through a shared fixture and never change it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/permissions/compiled_catalogue.hpp"

namespace capsule::config::permissions {
namespace {

using Names = std::vector<std::string>;

// Googletest makes a new fixture object for each test, so the catalogue is built again each time
// and no test depends on another. Both helpers throw on an unknown key through `at`, and
// `defaults` also relies on the manifest having a default group, which a test below checks for
// each key.
class CompiledCatalogue : public testing::Test {
 protected:
  const Manifest& manifest(const std::string& key) const { return catalogue_.at(key); }
  const Names& defaults(const std::string& key) const {
    return manifest(key).default_group->members;
  }

  const PermissionCatalogue catalogue_ = compiled_catalogue();
};

// The comparison is of the order in which the catalogue iterates, not just of the set of keys.
TEST_F(CompiledCatalogue, HasElevenKeysInOrder) {
  Names keys;
  for (const auto& entry : catalogue_) keys.push_back(entry.first);
  EXPECT_EQ(keys, (Names{"core", "core:app", "core:event", "core:image", "core:menu", "core:path",
                         "core:resources", "core:tray", "core:webview", "core:window", "opener"}));
}

// Each command has one permission that allows it and one that denies it, so a key with 14 commands
// has 28 permissions. The opener has one more than twice its 3 commands: 7, because
// `allow-default-urls` carries a scope and no command.
TEST_F(CompiledCatalogue, CountsPermissionsAndCommandsPerKey) {
  struct Count {
    const char* key;
    std::size_t permissions;
    std::size_t commands;
  };
  const Count counts[] = {
      {"core", 0, 0},           {"core:app", 28, 14},  {"core:event", 8, 4},
      {"core:image", 10, 5},    {"core:menu", 44, 22}, {"core:path", 16, 8},
      {"core:resources", 2, 1}, {"core:tray", 22, 11}, {"core:webview", 36, 18},
      {"core:window", 152, 76}, {"opener", 7, 3},
  };
  for (const Count& count : counts) {
    const Manifest& m = manifest(count.key);
    // The two sums are kept apart so that a missing deny permission cannot be hidden by a surplus
    // allow permission.
    std::size_t allowing = 0;
    std::size_t denying = 0;
    for (const auto& [id, permission] : m.permissions) {
      allowing += permission.allowed_commands.size();
      denying += permission.denied_commands.size();
    }
    EXPECT_EQ(m.permissions.size(), count.permissions) << count.key;
    EXPECT_EQ(allowing, count.commands) << count.key;
    EXPECT_EQ(denying, count.commands) << count.key;
  }
}

// Underscores in a command become hyphens in its permission name: `set_title` gives
// `allow-set-title` and `deny-set-title`. Whole permissions are compared, so a stray description,
// scope or second command fails as well.
TEST_F(CompiledCatalogue, DerivesPermissionNamesFromCommands) {
  struct Derived {
    const char* key;
    const char* command;
    const char* name;
  };
  const Derived cases[] = {
      {"core:window", "set_title", "set-title"},
      {"core:window", "center", "center"},
      {"core:menu", "set_as_windows_menu_for_nsapp", "set-as-windows-menu-for-nsapp"},
      {"core:app", "fetch_data_store_identifiers", "fetch-data-store-identifiers"},
      {"core:webview", "internal_toggle_devtools", "internal-toggle-devtools"},
      {"core:resources", "close", "close"},
      {"core:event", "emit_to", "emit-to"},
      {"core:tray", "set_show_menu_on_left_click", "set-show-menu-on-left-click"},
      {"opener", "reveal_item_in_dir", "reveal-item-in-dir"},
  };
  for (const Derived& c : cases) {
    const Manifest& m = manifest(c.key);
    EXPECT_EQ(
        m.permissions.at(std::string("allow-") + c.name),
        (Permission{.identifier = std::string("allow-") + c.name, .allowed_commands = {c.command}}))
        << c.key << " " << c.command;
    EXPECT_EQ(
        m.permissions.at(std::string("deny-") + c.name),
        (Permission{.identifier = std::string("deny-") + c.name, .denied_commands = {c.command}}))
        << c.key << " " << c.command;
  }
}

TEST_F(CompiledCatalogue, EveryCommandPermissionHasTheBareShape) {
  for (const auto& [key, m] : catalogue_) {
    for (const auto& [id, permission] : m.permissions) {
      // This permission names no command, so the size check below would fail for it; it has a test
      // of its own.
      if (key == "opener" && id == "allow-default-urls") continue;
      EXPECT_EQ(permission.identifier, id);
      const bool allows = id.starts_with("allow-");
      // An id that does not start with `allow-` is taken to be a denying one. The rebuilt name
      // would then start with `deny-`, so an id with some other prefix fails the comparison below.
      const Names& commands = allows ? permission.allowed_commands : permission.denied_commands;
      // Stops the test before `commands[0]` is read from an empty list.
      ASSERT_EQ(commands.size(), 1u) << key << " " << id;
      EXPECT_EQ((allows ? "allow-" : "deny-") + permission_name(commands[0]), id);
      EXPECT_TRUE((allows ? permission.denied_commands : permission.allowed_commands).empty());
      EXPECT_FALSE(permission.description || permission.scope_allow || permission.scope_deny ||
                   permission.platforms || permission.version)
          << key << " " << id;
    }
  }
}

TEST_F(CompiledCatalogue, EveryManifestHasOnlyADefaultGroup) {
  for (const auto& [key, m] : catalogue_) {
    // A fatal check, because the next lines read through the optional group.
    ASSERT_TRUE(m.default_group) << key;
    EXPECT_EQ(m.default_group->identifier, "default") << key;
    EXPECT_EQ(m.default_group->description, "") << key;
    EXPECT_TRUE(m.groups.empty()) << key;
    EXPECT_FALSE(m.global_scope_schema) << key;
  }
}

TEST_F(CompiledCatalogue, CoreDefaultGroupListsTheBuiltInDefaults) {
  EXPECT_EQ(defaults("core"),
            (Names{"core:path:default", "core:event:default", "core:window:default",
                   "core:webview:default", "core:app:default", "core:image:default",
                   "core:resources:default", "core:menu:default", "core:tray:default"}));
  for (const std::string& member : defaults("core")) {
    // Cuts at the last colon, since keys contain one themselves: `core:path:default` gives
    // `core:path`, which must be a key of the catalogue.
    const std::string key = member.substr(0, member.rfind(':'));
    EXPECT_TRUE(catalogue_.contains(key)) << member;
  }
}

// Lists are compared as vectors, so a reordering fails even when the members stay the same.
TEST_F(CompiledCatalogue, DefaultGroupsKeepTheirStoredOrder) {
  EXPECT_EQ(defaults("opener"),
            (Names{"allow-open-url", "allow-reveal-item-in-dir", "allow-default-urls"}));
  EXPECT_EQ(defaults("core:event"),
            (Names{"allow-listen", "allow-unlisten", "allow-emit", "allow-emit-to"}));
  EXPECT_EQ(defaults("core:app"),
            (Names{"allow-version", "allow-name", "allow-shell-version", "allow-identifier",
                   "allow-bundle-type", "allow-register-listener", "allow-remove-listener"}));
  EXPECT_EQ(defaults("core:webview"),
            (Names{"allow-get-all-webviews", "allow-webview-position", "allow-webview-size",
                   "allow-internal-toggle-devtools"}));
  EXPECT_EQ(defaults("core:resources"), (Names{"allow-close"}));
  EXPECT_EQ(defaults("core:image"), (Names{"allow-new", "allow-from-bytes", "allow-from-path",
                                           "allow-rgba", "allow-size"}));

  // The longer groups are checked by their size and their two ends, so a swap in the middle goes
  // unnoticed here. For menu, path and tray the sizes 22, 8 and 11 equal the command counts above;
  // the window group has 26 members for 76 commands.
  struct Ends {
    const char* key;
    std::size_t size;
    const char* first;
    const char* last;
  };
  const Ends ends[] = {
      {"core:menu", 22, "allow-new", "allow-set-icon"},
      {"core:path", 8, "allow-resolve-directory", "allow-is-absolute"},
      {"core:tray", 11, "allow-new", "allow-set-show-menu-on-left-click"},
      {"core:window", 26, "allow-get-all-windows", "allow-internal-toggle-maximize"},
  };
  for (const Ends& e : ends) {
    // Fatal, because `front` and `back` need a list that is not empty.
    ASSERT_EQ(defaults(e.key).size(), e.size) << e.key;
    EXPECT_EQ(defaults(e.key).front(), e.first) << e.key;
    EXPECT_EQ(defaults(e.key).back(), e.last) << e.key;
  }
}

TEST_F(CompiledCatalogue, DefaultMembersNamePermissionsOfTheirKey) {
  for (const auto& [key, m] : catalogue_) {
    // The members of `core` are names such as `core:path:default`, which point to the default
    // groups of other keys and not to permissions of its own.
    if (key == "core") continue;
    for (const std::string& member : m.default_group->members) {
      EXPECT_TRUE(m.permissions.contains(member)) << key << " " << member;
      EXPECT_TRUE(member.starts_with("allow-")) << key << " " << member;
    }
  }
}

TEST_F(CompiledCatalogue, DefaultUrlsIsTheOneScopedPermission) {
  // The fields left out here must be unset or empty in the catalogue too, the command lists among
  // them.
  const Permission expected{
      .identifier = "allow-default-urls",
      .scope_allow = std::vector<ScopeValue>{{{"url", "mailto:*"}},
                                             {{"url", "tel:*"}},
                                             {{"url", "http://*"}},
                                             {{"url", "https://*"}}},
  };
  const Permission& actual = manifest("opener").permissions.at("allow-default-urls");
  EXPECT_EQ(actual, expected);
  ASSERT_TRUE(actual.scope_allow);
  // Equality would also hold if the braces on both sides had produced arrays, so each value is
  // pinned down as an object with one entry.
  for (const ScopeValue& value : *actual.scope_allow) {
    EXPECT_TRUE(value.is_object());
    EXPECT_EQ(value.size(), 1u);
  }
  EXPECT_FALSE(actual.scope_deny);
}

}  // namespace
}  // namespace capsule::config::permissions
