#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/url.hpp"
#include "config/window_config.hpp"

namespace capsule::config {

// A content-security policy: one policy text, or directives mapped to their sources.
using ContentSecurityPolicy =
    std::variant<std::string, std::map<std::string, std::vector<std::string>>>;

// Either the whole policy rewrite is switched off (flag) or only the named directives are.
using PolicyRewriteSwitch = std::variant<bool, std::vector<std::string>>;

struct FileScope {
  std::vector<std::string> allow;
  std::vector<std::string> deny;
};

struct FileServingScheme {
  FileScope scope;
  bool enable = false;
};

struct BrownfieldPattern {};
// Unlike the brownfield alternative, this one carries data, which is why the pattern is a variant
// and not an enum.
struct IsolationPattern {
  std::string directory;
};
using BridgePattern = std::variant<BrownfieldPattern, IsolationPattern>;

struct Capability {
  std::string identifier;
  std::string description;
  std::vector<std::string> windows;
  std::vector<std::string> webviews;
  std::vector<std::string> permissions;
  // A capability covers local pages unless this is cleared; remote pages have to be listed in
  // remote_urls.
  bool local = true;
  std::vector<std::string> remote_urls;
};

struct SecurityConfig {
  std::optional<ContentSecurityPolicy> csp;
  std::optional<ContentSecurityPolicy> dev_csp;
  bool freeze_prototype = false;
  PolicyRewriteSwitch policy_rewrite_switch = false;
  FileServingScheme file_serving_scheme;
  BridgePattern pattern = BrownfieldPattern{};  // the bridge's scripts know brownfield alone
  std::vector<Capability> capabilities;
  // An unset map and an empty map are different values here.
  std::optional<std::map<std::string, std::string>> extra_response_headers;
};

struct TrayIconConfig {
  std::string icon_path;
  std::optional<std::string> tooltip;
};

struct AppConfig {
  std::vector<WindowConfig> windows;
  SecurityConfig security;
  std::optional<TrayIconConfig> tray_icon;
  bool macos_private_api = false;
  bool with_global_page_api = false;
  bool linux_app_id = false;
};

struct FrontendDirectory {
  std::string path;
};
struct FrontendUrl {
  Url url;
};
using FrontendLocation = std::variant<FrontendDirectory, FrontendUrl>;

struct BuildConfig {
  // Already a parsed Url, whereas a frontend location may also be a directory path.
  std::optional<Url> development_url;
  std::optional<FrontendLocation> frontend_location;
  std::vector<std::string> hooks;
  std::vector<std::string> features;
  std::optional<std::string> runner;
  std::vector<std::string> extra_watched_folders;
};

struct PackagingConfig {
  bool active = false;
  std::string targets = "all";
  std::vector<std::string> icons;
  std::optional<std::string> publisher;
  std::optional<std::string> copyright;
};

// The configuration record. It has every field the record defines, the many that this host never
// reads included, so that the compiled-in record is the whole record.
struct Config {
  std::optional<std::string> product_name;
  std::optional<std::string> main_executable_name;
  std::optional<std::string> version;
  std::string identifier;
  AppConfig app;
  BuildConfig build;
  PackagingConfig packaging;
  // Values stay as raw JSON, so their shape is not checked by this type.
  std::map<std::string, nlohmann::json> component_settings;
};

}  // namespace capsule::config
