/*
 * Bundles what a PluginContext is built from, so that a test supplies just the gate. Declaration
 * order matters: members are built top to bottom, events from directory and context last, from the
 * other three.
 */
#pragma once

#include <memory>

#include "config/permissions/permission_gate.hpp"
#include "host/bridge/channel.hpp"
#include "host/bridge/events.hpp"
#include "plugin_api/plugin.hpp"
#include "tests/unit/plugin_api/fake_webview.hpp"

namespace capsule::components::opener::testing {

// The bridge's services around `gate`, as a plugin's initialise() gets them.
struct BridgeServices {
  explicit BridgeServices(const config::permissions::PermissionGate& gate)
      : context{gate, events, directory, queue} {}

  plugin_api::fakes::FakeDirectory directory;
  host::bridge::Events events{directory};
  std::shared_ptr<host::bridge::ChannelDataQueue> queue =
      std::make_shared<host::bridge::ChannelDataQueue>();
  plugin_api::PluginContext context;
};

}  // namespace capsule::components::opener::testing
