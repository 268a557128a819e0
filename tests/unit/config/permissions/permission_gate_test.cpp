/*
 * Checks the gate that wraps a permission set and answers whether a call may go through. One test
 * builds a small set that grants a single command and watches how the gate gets its window label.
 * The others use the compiled set, which refuses the call tried here, and read it through the
 * gate's accessor.
 */
#include "config/permissions/permission_gate.hpp"

#include <gtest/gtest.h>

#include "config/permissions/compiled_permission_set.hpp"
#include "tests/unit/config/permissions/grant_fixtures.hpp"

namespace capsule::config::permissions {
namespace {

using namespace permissions::testing;

PermissionSet granting_set() {
  PermissionTables tables;
  tables.allowed["plugin:window|set_title"] = {grant(1, LocalContext{}, {"main"})};
  // The grant refers to scope 1, and building the set fails for an id without an entry, so an
  // empty scope is enough here.
  tables.command_scopes[1] = {};
  tables.app_manifest = true;
  auto set = PermissionSet::build({}, std::move(tables));
  EXPECT_TRUE(set.ok());
  return std::move(*set);
}

TEST(PermissionGate, DecidesWithTheWindowLabelItReads) {
  const PermissionGate gate(granting_set());
  int reads = 0;
  // Returns a label reader that counts its calls, which shows that the gate asks for the label
  // itself.
  const auto window_label = [&](const char* label) {
    return [&reads, label] {
      ++reads;
      return std::string(label);
    };
  };
  const AccessDecision admitted =
      gate.decide("plugin:window|set_title", window_label("main"), "view", LocalOrigin{});
  ASSERT_TRUE(admitted.grants);
  EXPECT_EQ(admitted.grants->size(), 1u);
  EXPECT_TRUE(admitted.app_manifest);

  const AccessDecision refused =
      gate.decide("plugin:window|set_title", window_label("other"), "view", LocalOrigin{});
  EXPECT_FALSE(refused.grants);
  // The manifest flag is reported on a refusal as well, so a caller can tell the two situations
  // apart.
  EXPECT_TRUE(refused.app_manifest);
  // One read for each of the two decisions: the label is neither skipped nor asked for twice.
  EXPECT_EQ(reads, 2);
}

TEST(PermissionGate, CompiledSetRefusesAndHasNoManifest) {
  const PermissionGate gate(compiled_permission_set());
  const AccessDecision decision = gate.decide(
      "plugin:opener|open_url", [] { return std::string("main"); }, "main",
      page("https", "capsule.keplow.com", {""}));
  EXPECT_FALSE(decision.grants);
  EXPECT_FALSE(decision.app_manifest);
}

TEST(PermissionGate, ReadsTheSetUnderItsMutex) {
  const PermissionGate gate(compiled_permission_set());
  // The callback returns a plain size, so nothing that refers into the set leaves the call.
  EXPECT_EQ(gate.with_set([](const PermissionSet& set) { return set.catalogue().size(); }), 11u);
}

}  // namespace
}  // namespace capsule::config::permissions
