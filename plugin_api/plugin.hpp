#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "base/url.hpp"
#include "config/permissions/grant.hpp"
#include "config/permissions/permission_gate.hpp"
#include "plugin_api/command_args.hpp"
#include "plugin_api/invoke_request.hpp"
#include "plugin_api/invoke_response.hpp"
#include "plugin_api/webview_handle.hpp"

// Defined by the host's bridge (host/bridge/events.hpp, channel.hpp): plugins of the host itself
// use them; a component, which does not include host/, only passes them on.
namespace capsule::host::bridge {
class ChannelDataQueue;
class Events;
}  // namespace capsule::host::bridge

namespace capsule::plugin_api {

// An admitted call of one plugin command.
struct InvokeCall {
  InvokeRequest request;
  std::string command;  // the command name alone: "open_url" of "plugin:opener|open_url"
  std::shared_ptr<WebviewHandle> webview;
  // The grants that admitted the call, for the command's scope checks; empty
  // for the channel-data fetch, which is let through without a grant.
  std::vector<config::permissions::Grant> grants;
  // Send the result to the page: once, from any thread, possibly later.
  ReplyFn reply;

  CommandArgs args() const { return CommandArgs(command, request.body); }
};

// The bridge's services, for a plugin's initialisation.
struct PluginContext {
  // For scope arguments: the scopes of a call's grants are read under its mutex.
  const config::permissions::PermissionGate& permissions;
  host::bridge::Events& events;
  WebviewDirectory& webviews;
  std::shared_ptr<host::bridge::ChannelDataQueue> channel_data;
};

// A named group of commands ("plugin:<name>|<command>"), with an optional page
// script installed into every main-frame document.
class Plugin {
 public:
  virtual ~Plugin() = default;

  virtual std::string_view name() const = 0;
  virtual std::optional<std::string> page_script() const { return std::nullopt; }
  // Commands the dispatcher must not hand over are answered "Command {} not found".
  virtual bool handles(std::string_view command) const = 0;
  // Runs on a worker thread of the bridge, or on the calling thread for a command
  // that answers at once; must end with exactly one call.reply.
  virtual void invoke(InvokeCall call) = 0;
  // A command that never blocks and answers before it returns skips the hop to a
  // worker and back.
  virtual bool answers_at_once(std::string_view command) const {
    (void)command;
    return false;
  }
  // Asked for every navigation of a web view, in registration order; the
  // first refusal cancels it.
  virtual bool allows_navigation(const WebviewHandle& webview, const Url& url) const {
    (void)webview;
    (void)url;
    return true;
  }
  // Called once, after every plugin is registered and before any call.
  virtual Result<void> initialise(PluginContext& context) {
    (void)context;
    return {};
  }
};

}  // namespace capsule::plugin_api
