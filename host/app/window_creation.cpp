/*
 * Turns one window entry of the configuration into a native window with a bridged web view and
 * enters both in the registry. create_window checks the label, opens the window, fills in the web
 * view options with the help of the methods below it, creates the view and registers the pair. The
 * options are moved away when the view is created, so the scheme handler, drag handler and load
 * callbacks have to be attached before that. A failure at any step returns an error before
 * anything is registered, and the local owners release what was made so far.
 */
#include <fmt/format.h>

#include <filesystem>

#include "assets/shell_scheme.hpp"
#include "assets/window_origin.hpp"
#include "host/app/app.hpp"
#include "host/recovery/load_recovery.hpp"
#include "host/recovery/platform_environment.hpp"
#include "host/window/bridged_web_view.hpp"
#include "host/window/centering.hpp"
#include "host/window/window_events.hpp"
#include "platform/screen.hpp"
#include "platform/user_locale.hpp"
#include "platform/web_view.hpp"

namespace capsule::host {

namespace {

// External and custom-protocol URLs are used as they stand. An app path is appended to the shell
// origin, with a slash put in only when the path lacks a leading one, so `index.html` and
// `/index.html` give the same URL and an empty path gives the origin plus `/`.
std::string start_url(const config::WebviewUrl& url) {
  if (const auto* external = std::get_if<config::ExternalUrl>(&url)) return external->url.href();
  if (const auto* custom = std::get_if<config::CustomProtocolUrl>(&url)) return custom->url.href();
  const std::string& path = std::get<config::AppPath>(url).path;
  return std::string(assets::kShellOrigin) + (path.starts_with('/') ? "" : "/") + path;
}

// An unset dimension becomes 0 when the other one is set: a minimum width of 400 alone gives {400,
// 0}. With neither set there is no limit at all, rather than one of {0, 0}.
std::optional<platform::LogicalSize> size_limit(const std::optional<double>& width,
                                                const std::optional<double>& height) {
  if (!width && !height) return std::nullopt;
  return platform::LogicalSize{width.value_or(0), height.value_or(0)};
}

// A label names one window and its web view, so it may be neither's already; the entry's data
// folder exists before the engine opens it.
Result<void> check_can_create(const Registry& registry, const config::WindowConfig& config) {
  if (registry.has_window(config.label) || registry.has_webview(config.label)) {
    return make_error(fmt::format("a webview with label `{}` already exists", config.label));
  }
  if (config.data_directory) {
    std::error_code error;
    // The error_code overload turns a filesystem failure into an ordinary error result instead of
    // an exception. A folder that already exists is not an error.
    std::filesystem::create_directories(*config.data_directory, error);
    if (error) return make_error(error.message());
  }
  return {};
}

// Centred on the primary monitor when the entry asks to be, or to be kept from overflowing it.
void place_on_primary_monitor(platform::WindowOptions& options,
                              const config::WindowConfig& config) {
  if (!config.center && !config.prevent_overflow) return;
  const auto monitor = platform::primary_monitor();
  // Without a primary monitor there is no work area to place against; `place` stays unset and
  // window creation carries on.
  if (!monitor) return;
  // The request is captured by value because the callback outlives this function. The frame
  // arrives as an argument, so the position is worked out when the callback runs, not here.
  options.place =
      [request = CenteringRequest{options.content_size, options.min_content_size,
                                  options.max_content_size, config.prevent_overflow,
                                  monitor->work_area, static_cast<double>(monitor->scale_factor)}](
          const platform::WindowFrame& frame) { return centred_placement(request, frame); };
}

platform::WindowOptions window_options(const config::WindowConfig& config) {
  platform::WindowOptions options;
  options.title = config.title;
  options.content_size = {config.width, config.height};
  options.min_content_size = size_limit(config.min_width, config.min_height);
  options.max_content_size = size_limit(config.max_width, config.max_height);
  options.resizable = config.resizable;
  options.decorations = config.decorations;
  options.maximized = config.maximized;
  options.fullscreen = config.fullscreen;
  options.always_on_top = config.always_on_top;
  options.skip_taskbar = config.skip_taskbar;
  // A position needs both coordinates; an entry with only x or only y is treated as having none.
  if (config.x && config.y)
    options.content_position = platform::LogicalPosition{*config.x, *config.y};
  // Has to follow the size assignments above, since it copies the content, minimum and maximum
  // sizes into its request.
  place_on_primary_monitor(options, config);
  return options;
}

}  // namespace

Result<void> App::create_window(const config::WindowConfig& config) {
  const std::string& label = config.label;
  if (auto possible = check_can_create(registry_, config); !possible) return possible;

  platform::WindowOptions options = window_options(config);
  options.events = window_events(label);
  auto window = platform::Window::create(*platform_, std::move(options));
  if (!window) return make_error("failed to create window");

  const std::string url = start_url(config.url);
  platform::WebViewOptions view_options;
  view_options.url = url;
  view_options.user_agent = config.user_agent;
  view_options.data_store_name = context_.config.identifier;
  // The label is passed twice because the window and its single web view share it.
  view_options.initialization_scripts = bridge_->initialization_scripts(label, label);
  // This call and recover_failed_loads both read the URL from the options, so it must be set
  // before either runs.
  serve_shell_scheme(view_options);
  if (config.drag_drop_enabled) forward_drags(view_options, label);
  recover_failed_loads(view_options, config);

  // Shown and focused at once, before the engine starts: the page paints into it later.
  if (config.visible) (*window)->show_and_focus();
  auto webview = BridgedWebView::create(label, label, **window, std::move(view_options), *bridge_);
  if (!webview) {
    return make_error(fmt::format("failed to create webview: {}", webview.error().message));
  }
  // The earlier focus call came before the web view existed, so the view is given focus separately
  // once it does.
  if (config.visible) (*webview)->view()->focus();
  add_window(label, std::move(*window), std::move(*webview));
  return {};
}

void App::serve_shell_scheme(platform::WebViewOptions& options) {
  // The origin is worked out once and copied into the handler, so it stays that of the start URL
  // wherever the view navigates later. A URL that does not parse leaves the literal `null`.
  const auto start = parse_url(options.url);
  // The origin the shell scheme's answers allow: the page's own.
  const std::string origin = start ? assets::window_origin(*start) : "null";
  options.schemes.push_back(
      {std::string(assets::kShellScheme),
       [this, origin](HttpRequest request, std::unique_ptr<platform::RequestBody>,
                      platform::SchemeResponder responder) {
         responder.respond(assets::serve_shell_request(*context_.assets, request, origin));
       }});
}

void App::forward_drags(platform::WebViewOptions& options, const std::string& label) {
  // The label is captured by copy, here and again in the posted task, because both run after the
  // caller's reference may have ended.
  options.on_drag = [this, label](platform::DragEvent drag) {
    // The drop handler answers at once; the event goes out on the loop's next turn.
    post([this, label, drag = std::move(drag)] { emit_drag_event(label, drag); });
  };
}

// The callbacks share ownership of one LoadRecovery, so a failure, a start, a commit and a crash
// all act on the same state, which lives as long as any of the callbacks does.
void App::recover_failed_loads(platform::WebViewOptions& options,
                               const config::WindowConfig& config) {
  // A blank window helps nobody: a failed load gives way to the error page and is tried again,
  // and a crashed page starts afresh from the window's URL.
  auto recovery = std::make_shared<LoadRecovery>(
      context_.config.product_name.value_or(config.title), platform::user_messages(), options.url,
      std::make_unique<PlatformRecoveryEnvironment>(
          [this, label = config.label]() -> platform::WebView* {
            // The view is looked up by label on each call because recovery is set up before the
            // view exists. Until the view is registered the result is null. The returned pointer
            // is only borrowed: the local shared pointer ends here.
            auto webview = registry_.webview(label);
            return webview ? webview->view() : nullptr;
          }));
  options.main_frame_failed = [recovery](platform::LoadFailure failure,
                                         const std::string& failed_url) {
    return recovery->failed(failure, failed_url);
  };
  options.main_frame_started = [recovery] { recovery->started(); };
  options.main_frame_committed = [recovery](const platform::MainFrameResponse& response) {
    recovery->committed(response);
  };
  options.web_process_terminated = [recovery] { recovery->crashed(); };
}

void App::add_window(const std::string& label, std::unique_ptr<platform::Window> window,
                     std::shared_ptr<BridgedWebView> webview) {
  auto record = std::make_shared<WindowRecord>();
  record->label = label;
  record->window = std::move(window);
  // Both halves are registered before the created events go out, so a listener that looks up the
  // label finds them.
  registry_.add_window(std::move(record));
  registry_.add_webview(std::move(webview));
  (void)bridge_->events().emit(window_events::kWebviewCreated,
                               window_events::created_payload(label));
  (void)bridge_->events().emit(window_events::kWindowCreated,
                               window_events::created_payload(label));
}

}  // namespace capsule::host
