/*
 * Turns a context, a list of plugins and a setup hook into an App, or hands back the other copy if
 * one is already running. The build goes from the platform application through the single-copy
 * test to the App, its menu, its bridge and the plugins, and the first step to fail ends it with
 * that step's error. Plugins and hook are moved out of the builder, so one builder serves one
 * build. The hook is passed to the App and not called here.
 */
#include "host/app/builder.hpp"

#include <fmt/format.h>

#include "assets/shell_scheme.hpp"
#include "base/fatal.hpp"
#include "host/menu/default_menu.hpp"
#include "platform/user_locale.hpp"

namespace capsule::host {

namespace {

// Where the application's own pages live: a front-end directory is served on the
// local scheme.
Url app_base_url(const config::Config& config) {
  // The pointer is null when no location is configured. Only a FrontendUrl supplies its own
  // address; any other location, or none, falls through to the shell origin.
  if (const auto* location =
          config.build.frontend_location ? &*config.build.frontend_location : nullptr) {
    if (const auto* url = std::get_if<config::FrontendUrl>(location)) return url->url;
  }
  auto local = parse_url(assets::kShellOrigin);
  // The origin is a constant of the program, so failing to parse it is fatal and not an error for
  // the caller.
  if (!local) fatal(fmt::format("invalid local origin: {}", local.error().message));
  return std::move(*local);
}

// The standard menu in the user's language, naming the package and crediting its publisher.
platform::Menu application_menu(const config::AppContext& context, std::string_view app_name) {
  const auto& package = context.package_info;
  const std::string version = package.version.to_string();
  const auto& packaging = context.config.packaging;
  menu::BundleInfoView bundle;
  if (packaging.publisher) bundle.publisher = *packaging.publisher;
  if (packaging.copyright) bundle.copyright = *packaging.copyright;
  return menu::default_menu({package.name, version}, app_name, bundle, platform::user_messages());
}

bridge::BridgeOptions bridge_options(const config::Config& config) {
  bridge::BridgeOptions options;
  options.app_url = app_base_url(config);
  options.freeze_prototype = config.app.security.freeze_prototype;
  return options;
}

// The program's plugins in the order they were added, then the built-in ones; all set up.
Result<void> add_plugins(bridge::Bridge& bridge,
                         std::vector<std::unique_ptr<plugin_api::Plugin>> plugins) {
  for (auto& plugin : plugins) {
    // The first refusal stops the loop, and the plugins after it are never handed to the bridge.
    if (auto added = bridge.add_plugin(std::move(plugin)); !added) return added.error();
  }
  if (auto added = bridge.add_builtin_plugins(); !added) return added.error();
  // Initialising comes last, once every plugin has been added, the built-in ones included.
  return bridge.initialise_plugins();
}

}  // namespace

Builder& Builder::plugin(std::unique_ptr<plugin_api::Plugin> plugin) {
  plugins_.push_back(std::move(plugin));
  return *this;
}

Builder& Builder::setup(SetupHook hook) {
  // A second call replaces the earlier hook, whereas plugins accumulate.
  setup_ = std::move(hook);
  return *this;
}

Result<Builder::Built> Builder::build(config::AppContext context) {
  // The configured product name wins, and the package name is used only when there is none.
  const std::string name = context.config.product_name.value_or(context.package_info.name);
  auto platform = platform::Application::create({name, context.config.identifier});
  if (!platform) return platform.error();
  // There are three outcomes: an error, another copy, or an empty optional when this process is
  // the only one. Asking before the App exists keeps a second copy from setting up plugins.
  auto other_copy = (*platform)->become_sole_copy();
  if (!other_copy) return other_copy.error();
  if (*other_copy) return Built(std::move(**other_copy));
  // This refers into context, so the icon must be used before context is moved into the App below.
  const config::Image& icon = context.default_window_icon;
  (*platform)->set_default_window_icon(icon.rgba, icon.width, icon.height);
  // App's constructor is private and open to Builder as a friend; std::make_unique could not call
  // it.
  std::unique_ptr<App> app(new App(std::move(context), std::move(*platform), std::move(setup_)));
  app->platform_->set_menu(application_menu(app->context_, app->platform_->name()));
  // The bridge is given the App's own permissions and registry, so the App has to exist first.
  // From here on the context is read through app, as the local one has been moved from.
  app->bridge_ = std::make_unique<bridge::Bridge>(app->permissions_, app->registry_,
                                                  bridge_options(app->context_.config));
  if (auto added = add_plugins(*app->bridge_, std::move(plugins_)); !added) return added.error();
  return Built(std::move(app));
}

}  // namespace capsule::host
