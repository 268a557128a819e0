#pragma once

#include <memory>

#include "config/permissions/permission_gate.hpp"
#include "host/bridge/channel.hpp"
#include "host/bridge/events.hpp"
#include "plugin_api/plugin.hpp"
#include "tests/unit/bridge/fake_webview.hpp"

namespace capsule::opener::testing {

// The bridge's services around `gate`, as a plugin's initialise() gets them.
struct BridgeServices {
  explicit BridgeServices(const acl::PermissionGate& gate)
      : context{gate, events, directory, queue} {}

  bridge::fakes::FakeDirectory directory;
  bridge::Events events{directory};
  std::shared_ptr<bridge::ChannelDataQueue> queue = std::make_shared<bridge::ChannelDataQueue>();
  bridge::PluginContext context;
};

}  // namespace capsule::opener::testing
