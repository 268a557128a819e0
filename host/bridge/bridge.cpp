/*
 * Joins the plugins, events, channel queue and dispatcher around one worker pool. Commands that
 * the dispatcher does not answer at once come back through run_on_pool, which queues them for the
 * workers. Page scripts are gathered from the registered plugins whenever a web view asks for
 * them, so a plugin added later is absent from views already set up.
 */
#include "host/bridge/bridge.hpp"

#include <asio/post.hpp>

#include <future>
#include <thread>

#include "base/fatal.hpp"
#include "host/bridge/builtin_plugins.hpp"
#include "host/bridge/init_scripts.hpp"
#include "host/bridge/invoke_key.hpp"

namespace capsule::host::bridge {

// The dispatcher receives the finished invoke_key_ member, not the option, which may have been
// empty or moved from; invoke_key_ must therefore stay declared before dispatcher_. The callback
// captures `this`, tying the dispatcher to this object's address.
Bridge::Bridge(const config::permissions::PermissionGate& permissions,
               plugin_api::WebviewDirectory& webviews, BridgeOptions options)
    : permissions_(permissions),
      webviews_(webviews),
      invoke_key_(options.invoke_key.empty() ? make_invoke_key() : std::move(options.invoke_key)),
      freeze_prototype_(options.freeze_prototype),
      pattern_(std::move(options.pattern)),
      events_(webviews),
      channel_data_(std::make_shared<ChannelDataQueue>()),
      quit_wait_(options.quit_wait),
      pool_(std::make_unique<asio::thread_pool>(options.worker_threads)),
      dispatcher_(invoke_key_, permissions, plugins_, std::move(options.app_url),
                  [this](std::function<void()> task) { run_on_pool(std::move(task)); }) {}

Bridge::~Bridge() {
  // The joining thread owns the pool: it frees it once every command has ended, however long
  // after this returns that is.
  std::promise<void> joined;
  // The future must be taken before the promise moves into the thread.
  std::future<void> done = joined.get_future();
  std::thread([pool = std::move(pool_), joined = std::move(joined)]() mutable {
    // The pool is joined and destroyed before the promise is fulfilled, so a wait that ends in
    // time means that its threads are gone.
    pool->join();
    pool.reset();
    joined.set_value();
  }).detach();
  // A future obtained from a promise does not block when destroyed, unlike one from std::async, so
  // a timeout here really lets the destructor return.
  done.wait_for(quit_wait_);
}

void Bridge::run_on_pool(std::function<void()> task) {
  // Posting only queues the task; the calling thread does not run it.
  asio::post(*pool_, [task = std::move(task)] {
    // Nothing recovers from a command that throws; the report names this thread.
    try {
      task();
    } catch (...) {
      die_with(std::current_exception());
    }
  });
}

Result<void> Bridge::add_plugin(std::unique_ptr<plugin_api::Plugin> plugin) {
  return plugins_.add(std::move(plugin));
}

Result<void> Bridge::add_builtin_plugins() {
  std::vector<std::unique_ptr<plugin_api::Plugin>> builtins;
  builtins.push_back(std::make_unique<NamedPlugin>("path", path_plugin_script()));
  builtins.push_back(std::make_unique<EventPlugin>(events_));
  builtins.push_back(std::make_unique<NamedPlugin>("window", drag_region_script()));
  builtins.push_back(std::make_unique<NamedPlugin>("webview", print_script()));
  for (const char* name : {"app", "resources", "image", "menu"}) {
    builtins.push_back(std::make_unique<NamedPlugin>(name));
  }
  builtins.push_back(std::make_unique<ChannelPlugin>(channel_data_));
  for (auto& plugin : builtins) {
    // The first refusal ends the loop, and plugins added before it stay registered.
    if (auto added = plugins_.add(std::move(plugin)); !added) return added;
  }
  return {};
}

Result<void> Bridge::initialise_plugins() {
  plugin_api::PluginContext context{permissions_, events_, webviews_, channel_data_};
  return plugins_.initialise_all(context);
}

std::vector<std::string> Bridge::initialization_scripts(std::string_view window_label,
                                                        std::string_view webview_label) const {
  const std::vector<std::string> components = plugins_.page_scripts();
  InitScriptParams params;
  params.invoke_key = invoke_key_;
  params.window_label = window_label;
  params.webview_label = webview_label;
  params.freeze_prototype = freeze_prototype_;
  params.pattern = pattern_;
  params.component_scripts = components;
  return bridge::initialization_scripts(params);
}

}  // namespace capsule::host::bridge
