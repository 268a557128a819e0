#include "host/app/app.hpp"

#include <fmt/format.h>

#include "assets/shell_scheme.hpp"
#include "base/fatal.hpp"
#include "host/menu/default_menu.hpp"
#include "platform/main_thread.hpp"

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

App::App(config::AppContext context, std::unique_ptr<platform::Application> platform,
         SetupHook setup)
    : context_(std::move(context)),
      permissions_(std::move(context_.permissions)),
      platform_(std::move(platform)),
      setup_(std::move(setup)) {}

// Web views go before the windows that hold them.
App::~App() {
  for (const auto& window : registry_.all_windows()) registry_.remove_window(window->label);
}

int App::run(RunEventCallback callback) {
  callback_ = std::move(callback);
  platform_->run([this] { on_ready(); });
  on_exit();
  std::lock_guard lock(state_mutex_);
  return exit_code_.value_or(0);
}

void App::report(const RunEvent& event) {
  if (callback_) callback_(event);
}

void App::on_ready() {
  for (const config::WindowConfig& window : context_.config.app.windows) {
    if (!window.create) continue;
    if (auto created = create_window(window); !created) {
      fatal(fmt::format("Failed to setup app: {}", created.error().message));
    }
  }
  if (setup_) {
    if (auto done = setup_(*this); !done) {
      fatal(fmt::format("Failed to setup app: {}", done.error().message));
    }
  }
  report(run_event::Ready{});
}

void App::on_exit() {
  report(run_event::Exit{});
  resources_.clear();
  for (const auto& window : registry_.all_windows()) window->resources.clear();
  for (const auto& webview : registry_.all_webviews()) webview->resources.clear();
}

void App::request_exit(std::optional<int> code) {
  post([this, code] {
    report(run_event::ExitRequested{code});
    {
      std::lock_guard lock(state_mutex_);
      exit_code_ = code.value_or(0);
    }
    platform_->quit();
  });
}

void App::post(std::function<void()> task) { platform::post_to_main_thread(std::move(task)); }

void App::on_window_destroyed(const std::string& label) {
  // The toolkit is still inside the window's destruction: let go of it on a later turn.
  post([this, label] {
    const std::size_t remaining = registry_.remove_window(label);
    report(run_event::WindowDestroyed{label});
    if (remaining == 0) request_exit();
  });
}

Builder& Builder::plugin(std::unique_ptr<bridge::Plugin> plugin) {
  plugins_.push_back(std::move(plugin));
  return *this;
}

Builder& Builder::setup(SetupHook hook) {
  setup_ = std::move(hook);
  return *this;
}

Result<std::unique_ptr<App>> Builder::build(config::AppContext context) {
  const std::string name = context.config.product_name.value_or(context.package_info.name);
  auto platform = platform::Application::create({name, context.config.identifier});
  if (!platform) return platform.error();
  const config::Image& icon = context.default_window_icon;
  (*platform)->set_default_window_icon(icon.rgba, icon.width, icon.height);
  std::unique_ptr<App> app(new App(std::move(context), std::move(*platform), std::move(setup_)));

  const auto& package = app->context_.package_info;
  const std::string version = package.version.to_string();
  const auto& packaging = app->context_.config.packaging;
  menu::BundleInfoView bundle;
  if (packaging.publisher) bundle.publisher = *packaging.publisher;
  if (packaging.copyright) bundle.copyright = *packaging.copyright;
  app->platform_->set_menu(menu::platform_menu(
      menu::default_menu({package.name, version}, app->platform_->name(), bundle)));

  const auto& config = app->context_.config;
  bridge::BridgeOptions options;
  options.app_url = app_base_url(config);
  options.freeze_prototype = config.app.security.freeze_prototype;
  app->bridge_ =
      std::make_unique<bridge::Bridge>(app->permissions_, app->webviews_, std::move(options));
  for (auto& plugin : plugins_) {
    if (auto added = app->bridge_->add_plugin(std::move(plugin)); !added) return added.error();
  }
  plugins_.clear();
  if (auto added = app->bridge_->add_builtin_plugins(); !added) return added.error();
  if (auto initialised = app->bridge_->initialise_plugins(); !initialised) {
    return initialised.error();
  }
  return app;
}

}  // namespace capsule::host
