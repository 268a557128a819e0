#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/rate_limit.hpp"
#include "base/url.hpp"
#include "config/permissions/permission_gate.hpp"
#include "host/bridge/plugin_registry.hpp"
#include "plugin_api/invoke_request.hpp"
#include "plugin_api/invoke_response.hpp"
#include "plugin_api/plugin.hpp"
#include "plugin_api/webview_handle.hpp"

namespace capsule::host::bridge {

// Runs an admitted command somewhere (the bridge's worker pool).
using TaskRunner = std::function<void(std::function<void()>)>;

// "plugin:<plugin>|<command>" split at the first two separators; `plugin` is
// empty for an application command.
struct CommandName {
  bool is_plugin = false;
  std::string_view plugin;
  std::string_view command;
};
CommandName split_command_name(std::string_view full_name);

// A call that the invoke key and the permission set let through to a plugin that handles its
// command. Its body may still be on its way.
struct AdmittedCall {
  plugin_api::Plugin* plugin = nullptr;
  plugin_api::InvokeCall call;
};

// Checks every call against the invoke key and the permission set, and hands
// admitted calls to their plugin. Refusals, and commands that answer at once, are
// answered on the calling thread; other admitted commands run through the task runner.
class Dispatcher {
 public:
  Dispatcher(std::string invoke_key, const config::permissions::PermissionGate& permissions,
             const PluginRegistry& plugins, Url app_url, TaskRunner run_task);

  // The verdict on a call from its head alone, before its body is read. A call with a wrong
  // invoke key is dropped: `reply` goes uncalled (a scheme request is then finished by its
  // responder), and a line goes to standard error, the first at once and then at most one a
  // second with the number left out, so a flood cannot flood the log. A refused call, or one
  // no plugin handles, is answered through `reply`. Only an admitted call comes back.
  std::optional<AdmittedCall> admit(plugin_api::InvokeRequest request,
                                    std::shared_ptr<plugin_api::WebviewHandle> webview,
                                    plugin_api::ReplyFn reply) const;
  // Hands an admitted call, its body in place, to its plugin.
  void run(AdmittedCall admitted) const;
  // admit and run, for a call whose body came with its head.
  void dispatch(plugin_api::InvokeRequest request,
                std::shared_ptr<plugin_api::WebviewHandle> webview,
                plugin_api::ReplyFn reply) const;

  // A caller at `url` in `webview` is local: the application's own pages.
  bool is_local(const Url& url, const plugin_api::WebviewHandle& webview) const;

 private:
  std::string invoke_key_;
  const config::permissions::PermissionGate& permissions_;
  const PluginRegistry& plugins_;
  Url app_url_;
  TaskRunner run_task_;
  mutable std::mutex dropped_mutex_;
  mutable RateLimit dropped_log_limit_;
};

}  // namespace capsule::host::bridge
