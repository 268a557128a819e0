#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "components/opener/opener_scope.hpp"
#include "components/opener/system_opener.hpp"
#include "config/permissions/permission_gate.hpp"
#include "plugin_api/plugin.hpp"

namespace capsule::components::opener {

inline constexpr std::string_view kPluginName = "opener";

struct OpenerSettings {
  // Installs the click-interception script into every page.
  bool intercept_clicks = true;
};

// Plugin "opener": open_url, open_path and reveal_item_in_dir, and the script that turns
// new-window link clicks into open_url calls.
class OpenerPlugin final : public plugin_api::Plugin {
 public:
  OpenerPlugin(OpenerSettings settings, std::shared_ptr<SystemOpener> opener);

  std::string_view name() const override { return kPluginName; }
  std::optional<std::string> page_script() const override;
  bool handles(std::string_view command) const override;
  void invoke(plugin_api::InvokeCall call) override;
  // Keeps the bridge's permission gate, which supplies the scopes of the admitting grants.
  Result<void> initialise(plugin_api::PluginContext& context) override;

 private:
  Result<void> run(const plugin_api::InvokeCall& call) const;
  Result<OpenerScopes> scopes(const std::vector<config::permissions::Grant>& grants) const;

  OpenerSettings settings_;
  const config::permissions::PermissionGate* permissions_ = nullptr;
  std::shared_ptr<SystemOpener> opener_;
};

// The opener as start-up registers it; without `opener`, the system's own.
std::unique_ptr<plugin_api::Plugin> make_opener_plugin(
    OpenerSettings settings = {}, std::shared_ptr<SystemOpener> opener = nullptr);

}  // namespace capsule::components::opener
