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
  if (const auto* location =
          config.build.frontend_location ? &*config.build.frontend_location : nullptr) {
    if (const auto* url = std::get_if<config::FrontendUrl>(location)) return url->url;
  }
  auto local = parse_url(assets::kShellOrigin);
  if (!local) fatal(fmt::format("invalid local origin: {}", local.error().message));
  return std::move(*local);
}

}  // namespace

Builder& Builder::plugin(std::unique_ptr<plugin_api::Plugin> plugin) {
  plugins_.push_back(std::move(plugin));
  return *this;
}

Builder& Builder::setup(SetupHook hook) {
  setup_ = std::move(hook);
  return *this;
}

Result<Builder::Built> Builder::build(config::AppContext context) {
  const std::string name = context.config.product_name.value_or(context.package_info.name);
  auto platform = platform::Application::create({name, context.config.identifier});
  if (!platform) return platform.error();
  auto other_copy = (*platform)->become_sole_copy();
  if (!other_copy) return other_copy.error();
  if (*other_copy) return Built(std::move(**other_copy));
  const config::Image& icon = context.default_window_icon;
  (*platform)->set_default_window_icon(icon.rgba, icon.width, icon.height);
  std::unique_ptr<App> app(new App(std::move(context), std::move(*platform), std::move(setup_)));

  const auto& package = app->context_.package_info;
  const std::string version = package.version.to_string();
  const auto& packaging = app->context_.config.packaging;
  menu::BundleInfoView bundle;
  if (packaging.publisher) bundle.publisher = *packaging.publisher;
  if (packaging.copyright) bundle.copyright = *packaging.copyright;
  app->platform_->set_menu(menu::default_menu({package.name, version}, app->platform_->name(),
                                              bundle, platform::user_messages()));

  const auto& config = app->context_.config;
  bridge::BridgeOptions options;
  options.app_url = app_base_url(config);
  options.freeze_prototype = config.app.security.freeze_prototype;
  app->bridge_ =
      std::make_unique<bridge::Bridge>(app->permissions_, app->registry_, std::move(options));
  for (auto& plugin : plugins_) {
    if (auto added = app->bridge_->add_plugin(std::move(plugin)); !added) return added.error();
  }
  plugins_.clear();
  if (auto added = app->bridge_->add_builtin_plugins(); !added) return added.error();
  if (auto initialised = app->bridge_->initialise_plugins(); !initialised) {
    return initialised.error();
  }
  return Built(std::move(app));
}

}  // namespace capsule::host
