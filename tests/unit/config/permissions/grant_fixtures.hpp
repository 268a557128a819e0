/*
 * Short builders for permission tests: patterns become compiled globs and contexts, these become
 * grants, and a resolved list of grants is reduced to plain ids that a test can compare in one
 * expectation.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "base/glob.hpp"
#include "base/url.hpp"
#include "config/permissions/grant.hpp"
#include "config/permissions/origin.hpp"

namespace capsule::config::permissions::testing {

inline std::vector<Glob> globs(std::initializer_list<const char*> patterns) {
  std::vector<Glob> compiled;
  for (const char* pattern : patterns) {
    auto glob = Glob::compile(pattern);
    EXPECT_TRUE(glob.ok()) << pattern;
    // A pattern that does not compile is reported and left out, so the list can be shorter than
    // the input.
    if (glob) compiled.push_back(std::move(*glob));
  }
  return compiled;
}

inline ExecutionContext remote(const char* pattern) {
  auto context = RemoteContext::parse(pattern);
  EXPECT_TRUE(context.ok()) << pattern;
  // After a failed parse there is no context to move out; returning the local one lets the already
  // failed test run to its end.
  if (!context) return LocalContext{};
  return std::move(*context);
}

// The scope id doubles as the grant's name in expectations.
inline Grant grant(std::uint64_t id, ExecutionContext context,
                   std::initializer_list<const char*> windows,
                   std::initializer_list<const char*> webviews = {}) {
  return Grant{id, globs(windows), globs(webviews), std::move(context)};
}

// "scheme://host/seg/seg" built by hand, with the URL parser out of the picture.
inline Origin page(const char* scheme, const char* host, std::vector<std::string> path) {
  Url url;
  url.scheme = scheme;
  url.host = host;
  url.path = std::move(path);
  return RemoteOrigin{std::move(url)};
}

// Keeps a refusal (no list at all) apart from an admission with an empty list. A grant without a
// scope id shows up as 0.
inline std::optional<std::vector<std::uint64_t>> ids(
    const std::optional<std::vector<Grant>>& grants) {
  if (!grants) return std::nullopt;
  std::vector<std::uint64_t> result;
  for (const Grant& g : *grants) result.push_back(g.scope_id.value_or(0));
  return result;
}

}  // namespace capsule::config::permissions::testing
