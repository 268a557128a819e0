#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "components/opener/scope.hpp"
#include "components/opener/system_opener.hpp"
#include "config/permissions/permission_gate.hpp"
#include "plugin_api/plugin.hpp"

namespace capsule::opener {

inline constexpr std::string_view kPluginName = "opener";

struct OpenerSettings {
  // Installs the click-interception script into every page.
  bool intercept_clicks = true;
};

// Plugin "opener": open_url, open_path and reveal_item_in_dir, and the script that turns
// new-window link clicks into open_url calls.
class OpenerPlugin final : public bridge::Plugin {
 public:
  OpenerPlugin(OpenerSettings settings, std::shared_ptr<SystemOpener> opener);

  std::string_view name() const override { return kPluginName; }
  std::optional<std::string> page_script() const override;
  bool handles(std::string_view command) const override;
  void invoke(bridge::InvokeCall call) override;
  // Keeps the bridge's permission gate, which supplies the scopes of the admitting grants.
  Result<void> initialise(bridge::PluginContext& context) override;

 private:
  Result<void> run(const bridge::InvokeCall& call) const;
  Result<OpenerScopes> scopes(const std::vector<acl::Grant>& grants) const;

  OpenerSettings settings_;
  const acl::PermissionGate* permissions_ = nullptr;
  std::shared_ptr<SystemOpener> opener_;
};

// The opener as start-up registers it; without `opener`, the system's own.
std::unique_ptr<bridge::Plugin> make_opener_plugin(OpenerSettings settings = {},
                                                   std::shared_ptr<SystemOpener> opener = nullptr);

}  // namespace capsule::opener
