#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <asio/thread_pool.hpp>

#include "base/http.hpp"
#include "base/result.hpp"
#include "base/url.hpp"
#include "config/permissions/permission_gate.hpp"
#include "host/bridge/channel.hpp"
#include "host/bridge/dispatcher.hpp"
#include "host/bridge/events.hpp"
#include "host/bridge/plugin_registry.hpp"
#include "host/bridge/transports.hpp"
#include "plugin_api/webview_handle.hpp"

namespace capsule::host::bridge {

struct BridgeOptions {
  // Empty: a new key from the OS random source (the program's case).
  std::string invoke_key;
  // The application's own origin; calls from it are local.
  Url app_url;
  bool freeze_prototype = false;
  std::string pattern = "brownfield";
  std::size_t worker_threads = 2;
  // How long quitting waits for the commands still running or queued.
  std::chrono::milliseconds quit_wait{3000};
};

// The command bridge of the host: page scripts, both transports, the
// dispatcher, channels and events, and the worker pool that runs admitted
// commands. One per process.
class Bridge {
 public:
  Bridge(const config::permissions::PermissionGate& permissions,
         plugin_api::WebviewDirectory& webviews, BridgeOptions options);
  // Waits for the commands still running or queued, at most `quit_wait`: a command stuck in the
  // desktop (a bus call, a launch) does not hold the program's exit. Past that the pool is let
  // go with its threads, which end with the process.
  ~Bridge();
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  // Registration, on one thread, before the first web view exists.
  Result<void> add_plugin(std::unique_ptr<plugin_api::Plugin> plugin);
  // path, event, window, webview, app, resources, image, menu, then channel support.
  Result<void> add_builtin_plugins();
  Result<void> initialise_plugins();

  // The scripts of every main-frame document of a web view, in order.
  std::vector<std::string> initialization_scripts(std::string_view window_label,
                                                  std::string_view webview_label) const;
  bool allows_navigation(const plugin_api::WebviewHandle& webview, const Url& url) const {
    return plugins_.allows_navigation(webview, url);
  }

  // What the two transports (transports.hpp) hand calls to.
  const Dispatcher& dispatcher() const { return dispatcher_; }

  // Native emission, and the page-listener query of close requests.
  Events& events() { return events_; }

 private:
  void run_on_pool(std::function<void()> task);

  const config::permissions::PermissionGate& permissions_;
  plugin_api::WebviewDirectory& webviews_;
  std::string invoke_key_;
  bool freeze_prototype_;
  std::string pattern_;
  Events events_;
  std::shared_ptr<ChannelDataQueue> channel_data_;
  PluginRegistry plugins_;
  std::chrono::milliseconds quit_wait_;
  std::unique_ptr<asio::thread_pool> pool_;
  Dispatcher dispatcher_;
};

}  // namespace capsule::host::bridge
