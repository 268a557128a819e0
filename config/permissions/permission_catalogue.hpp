#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace capsule::config::permissions {

// A scope value: null, boolean, number, text, list, or map from text to scope value.
using ScopeValue = nlohmann::json;

enum class TargetPlatform { macos, windows, linux_desktop, android, ios };

struct Permission {
  std::string identifier;
  std::vector<std::string> allowed_commands{};
  std::vector<std::string> denied_commands{};
  std::optional<std::string> description{};
  std::optional<std::vector<ScopeValue>> scope_allow{};
  std::optional<std::vector<ScopeValue>> scope_deny{};
  std::optional<std::vector<TargetPlatform>> platforms{};
  std::optional<std::uint64_t> version{};  // positive when present

  friend bool operator==(const Permission&, const Permission&) = default;
};

// A member names a permission or another group, of the same key or as "key:identifier".
struct PermissionGroup {
  std::string identifier;
  std::string description{};
  std::vector<std::string> members{};

  friend bool operator==(const PermissionGroup&, const PermissionGroup&) = default;
};

// What one component (one catalogue key) offers to grants.
struct Manifest {
  std::optional<PermissionGroup> default_group{};
  std::map<std::string, Permission, std::less<>> permissions{};
  std::map<std::string, PermissionGroup, std::less<>> groups{};
  std::optional<nlohmann::json> global_scope_schema{};
};

// Keyed by "core", "core:" + a built-in plugin name, or a component's plugin name.
using PermissionCatalogue = std::map<std::string, Manifest, std::less<>>;

}  // namespace capsule::config::permissions
