/*
 * Builds scope entries and whole scopes for the opener tests, sending each JSON value through the
 * real entry reader.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "components/opener/opener_scope.hpp"

namespace capsule::components::opener::testing {

// A null app leaves the key out entirely, which makes an entry that names no application.
inline config::permissions::ScopeValue entry(const char* key, const char* pattern,
                                             const char* app = nullptr) {
  config::permissions::ScopeValue value = config::permissions::ScopeValue::object({{key, pattern}});
  if (app != nullptr) value["app"] = app;
  return value;
}

inline std::shared_ptr<const OpenerScope> scope(
    std::vector<config::permissions::ScopeValue> allow,
    std::vector<config::permissions::ScopeValue> deny = {}) {
  auto typed = std::make_shared<OpenerScope>();
  for (const auto& value : allow) {
    auto read = read_scope_entry(value);
    // An unreadable entry is reported as a test failure and left out, so the returned scope holds
    // only entries that were read.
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

}  // namespace capsule::components::opener::testing
