/*
 * Builds opener scopes for tests from short literals: `entry` makes one JSON entry, and `scope`
 * passes lists of them through read_scope_entry, so that tests of the access check also run the
 * real reader.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "components/opener/scope.hpp"

namespace capsule::opener::testing {

inline acl::ScopeValue entry(const char* key, const char* pattern, const char* app = nullptr) {
  acl::ScopeValue value = acl::ScopeValue::object({{key, pattern}});
  // Without an application the key is absent, not null.
  if (app != nullptr) value["app"] = app;
  return value;
}

inline std::shared_ptr<const OpenerScope> scope(std::vector<acl::ScopeValue> allow,
                                                std::vector<acl::ScopeValue> deny = {}) {
  auto typed = std::make_shared<OpenerScope>();
  for (const auto& value : allow) {
    auto read = read_scope_entry(value);
    // An unreadable entry fails the test but is then left out, so the scope comes back shorter.
    EXPECT_TRUE(read.ok()) << value.dump();
    if (read) typed->allow.push_back(std::move(*read));
  }
  for (const auto& value : deny) {
    auto read = read_scope_entry(value);
    EXPECT_TRUE(read.ok()) << value.dump();
    if (read) typed->deny.push_back(std::move(*read));
  }
  return typed;
}

}  // namespace capsule::opener::testing
