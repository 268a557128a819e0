/*
 * Decides whether a page's call may run, and runs it. dispatch hands the call to admit, which
 * checks the invoke key, then the permissions, then that a plugin handles the command. A wrong key
 * is dropped without a reply, while the other refusals are answered with an error. An admitted
 * call goes to run, which invokes the plugin on the calling thread or through the task runner.
 */
#include "host/bridge/dispatcher.hpp"

#include <cstdio>

#include "host/bridge/caller_origin.hpp"
#include "host/bridge/channel.hpp"
#include "host/bridge/invoke_key.hpp"
#include "plugin_api/command_table.hpp"

namespace capsule::host::bridge {

namespace {

constexpr std::string_view kPluginPrefix = "plugin:";

void log_dropped_call(std::mutex& mutex, RateLimit& limit) {
  const std::lock_guard lock(mutex);
  // No value means that this drop goes unprinted. Otherwise the value is the number of drops left
  // out, so 5 prints `(5 more not shown)`.
  const auto left_out = limit.admit(RateLimit::Clock::now());
  if (!left_out) return;
  if (*left_out == 0) {
    std::fputs("ipc call dropped: it carried a wrong invoke key\n", stderr);
  } else {
    std::fprintf(stderr, "ipc call dropped: it carried a wrong invoke key (%llu more not shown)\n",
                 static_cast<unsigned long long>(*left_out));
  }
}

}  // namespace

// `plugin:event|listen` gives plugin `event` and command `listen`; `plugin:event` gives an empty
// command; a name without the prefix is a command of no plugin. The parts are views into the
// argument and must not outlive it.
CommandName split_command_name(std::string_view full_name) {
  if (!full_name.starts_with(kPluginPrefix)) return {false, {}, full_name};
  const std::string_view rest = full_name.substr(kPluginPrefix.size());
  const auto bar = rest.find('|');
  if (bar == std::string_view::npos) return {true, rest, {}};
  const std::string_view after = rest.substr(bar + 1);
  // A second bar ends the command, so `plugin:event|listen|x` still gives `listen`.
  return {true, rest.substr(0, bar), after.substr(0, after.find('|'))};
}

Dispatcher::Dispatcher(std::string invoke_key,
                       const config::permissions::PermissionGate& permissions,
                       const PluginRegistry& plugins, Url app_url, TaskRunner run_task)
    : invoke_key_(std::move(invoke_key)),
      permissions_(permissions),
      plugins_(plugins),
      app_url_(std::move(app_url)),
      run_task_(std::move(run_task)),
      dropped_log_limit_(std::chrono::seconds(1)) {}

bool Dispatcher::is_local(const Url& url, const plugin_api::WebviewHandle& webview) const {
  return is_local_origin(url, app_url_, webview.custom_schemes());
}

std::optional<AdmittedCall> Dispatcher::admit(plugin_api::InvokeRequest request,
                                              std::shared_ptr<plugin_api::WebviewHandle> webview,
                                              plugin_api::ReplyFn reply) const {
  // The URL lends itself to the origin while the permission set is asked.
  const bool local = is_local(request.url, *webview);
  // Locality is settled before this point because a remote origin takes the URL out of the
  // request.
  config::permissions::Origin origin =
      local
          ? config::permissions::Origin(config::permissions::LocalOrigin{})
          : config::permissions::Origin(config::permissions::RemoteOrigin{std::move(request.url)});

  if (!keys_equal(request.invoke_key, invoke_key_)) {
    log_dropped_call(dropped_mutex_, dropped_log_limit_);
    return std::nullopt;
  }

  // The window label is passed as a callback, so it is looked up only if the decision asks for it.
  auto decision = permissions_.decide(
      request.cmd, [&webview] { return webview->window_label(); }, webview->label(), origin);
  // Gives the URL back so that the plugin sees a complete request; a local origin never took it.
  if (auto* remote = std::get_if<config::permissions::RemoteOrigin>(&origin))
    request.url = std::move(remote->url);

  const CommandName name = split_command_name(request.cmd);
  // A plugin command needs a grant, and so does any other command when `app_manifest` is set. The
  // channel fetch passes without one. A non-plugin name that gets through here ends as not found
  // below.
  if ((name.is_plugin || decision.app_manifest) && request.cmd != kChannelFetchCommand &&
      !decision.grants) {
    reply(plugin_api::error_response("Command " + request.cmd + " not allowed by ACL"));
    return std::nullopt;
  }
  if (!name.is_plugin) {
    // The program registers no application commands.
    reply(plugin_api::error_response(plugin_api::command_not_found(request.cmd)));
    return std::nullopt;
  }

  plugin_api::Plugin* plugin = plugins_.find(name.plugin);
  if (plugin == nullptr || !plugin->handles(name.command)) {
    reply(plugin_api::error_response(plugin_api::command_not_found(name.command)));
    return std::nullopt;
  }

  // `name` only views request.cmd, so the command is copied before the request is moved into the
  // result.
  std::string command(name.command);
  return AdmittedCall{
      plugin,
      {std::move(request), std::move(command), std::move(webview),
       decision.grants ? std::move(*decision.grants) : std::vector<config::permissions::Grant>{},
       std::move(reply)}};
}

void Dispatcher::run(AdmittedCall admitted) const {
  plugin_api::Plugin* plugin = admitted.plugin;
  if (plugin->answers_at_once(admitted.call.command)) {
    plugin->invoke(std::move(admitted.call));
    return;
  }
  // The task runner takes copyable tasks; the call, with its document, moves once more.
  run_task_([plugin, call = std::make_shared<plugin_api::InvokeCall>(std::move(admitted.call))] {
    // Moves the call out of its shared holder, so the task can be run only once.
    plugin->invoke(std::move(*call));
  });
}

void Dispatcher::dispatch(plugin_api::InvokeRequest request,
                          std::shared_ptr<plugin_api::WebviewHandle> webview,
                          plugin_api::ReplyFn reply) const {
  if (auto admitted = admit(std::move(request), std::move(webview), std::move(reply))) {
    run(std::move(*admitted));
  }
}

}  // namespace capsule::host::bridge
