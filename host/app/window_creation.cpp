#include <fmt/format.h>

#include <filesystem>

#include "assets/shell_scheme.hpp"
#include "assets/window_origin.hpp"
#include "host/app/app.hpp"
#include "host/window/centering.hpp"
#include "host/window/close_request.hpp"
#include "host/window/window_events.hpp"
#include "platform/screen.hpp"
#include "platform/web_view.hpp"

namespace capsule::host {

namespace {

std::string start_url(const config::WebviewUrl& url) {
  if (const auto* external = std::get_if<config::ExternalUrl>(&url)) return external->url.href();
  if (const auto* custom = std::get_if<config::CustomProtocolUrl>(&url)) return custom->url.href();
  const std::string& path = std::get<config::AppPath>(url).path;
  return std::string(assets::kShellOrigin) + (path.starts_with('/') ? "" : "/") + path;
}

std::optional<platform::LogicalSize> size_limit(const std::optional<double>& width,
                                                const std::optional<double>& height) {
  if (!width && !height) return std::nullopt;
  return platform::LogicalSize{width.value_or(0), height.value_or(0)};
}

}  // namespace

platform::WindowEvents App::window_events(const std::string& label) {
  namespace events = window_events;
  platform::WindowEvents handlers;
  handlers.resized = [this, label](platform::PhysicalSize size) {
    emit_window_event(label, events::kResize, events::size_payload(size));
  };
  auto tracker = std::make_shared<events::MoveTracker>();
  handlers.moved = [this, label, tracker](double x, double y) {
    if (auto position = tracker->moved(x, y)) {
      emit_window_event(label, events::kMove, events::position_payload(*position));
    }
  };
  handlers.focus_changed = [this, label](bool focused) {
    emit_window_event(label, focused ? events::kFocus : events::kBlur, nullptr);
  };
  handlers.scale_changed = [this, label](double scale, platform::PhysicalSize size) {
    emit_window_event(label, events::kScaleChange, events::scale_change_payload(scale, size));
  };
  handlers.theme_changed = [this, label](platform::Theme theme) {
    emit_window_event(label, events::kThemeChanged, events::theme_payload(theme));
  };
  handlers.close_requested = [this, label] {
    // A page that listens for the close request on this window takes the decision over.
    auto takers =
        close_listeners(bridge_->events().page_listeners(), label, registry_.webviews_of(label));
    emit_window_event(label, events::kCloseRequested, nullptr);
    report(run_event::WindowCloseRequested{label});
    if (takers.empty()) return false;
    confirm_close_takeover(label, std::move(takers));
    return true;
  };
  handlers.destroyed = [this, label] {
    emit_window_event(label, events::kDestroyed, nullptr);
    on_window_destroyed(label);
  };
  return handlers;
}

void App::emit_window_event(const std::string& label, std::string_view event,
                            const nlohmann::json& payload) {
  // Emission errors must not stop the windowing; there is nobody to tell.
  (void)bridge_->events().emit_filter(event, payload, [&label](const bridge::EventTarget& target) {
    return bridge::window_event_reaches(label, target);
  });
}

void App::confirm_close_takeover(const std::string& label, CloseListeners listeners) {
  // Queued behind the event's delivery scripts, so each page answers once its listeners ran.
  post([this, label, listeners = std::move(listeners)] {
    auto takeover = std::make_shared<CloseTakeover>(listeners.size());
    const auto answered = [this, label, takeover](bool holds_listener) {
      if (!takeover->answer(holds_listener)) return;
      if (auto window = registry_.window(label)) window->window->close();
    };
    for (const auto& [webview_label, ids] : listeners) {
      auto webview = registry_.webview(webview_label);
      if (!webview) {
        answered(false);
        continue;
      }
      webview->view->evaluate_script_for_value(
          bridge::holds_listeners_script(window_events::kCloseRequested, ids),
          [answered](Result<std::string> value) { answered(value && *value == "true"); });
    }
  });
}

void App::emit_drag_event(const std::string& window_label, const platform::DragEvent& drag) {
  const auto message = window_events::drag_message(drag);
  const auto webviews = registry_.webviews_of(window_label);
  const bool own_label = webviews.size() == 1 && webviews.front() == window_label;
  const auto target = own_label ? bridge::EventTarget::any_label(window_label)
                                : bridge::EventTarget::window(window_label);
  (void)bridge_->events().emit_to(target, message.event, message.payload);
}

Result<void> App::create_window(const config::WindowConfig& config) {
  const std::string& label = config.label;
  if (registry_.has_window(label) || registry_.has_webview(label)) {
    return make_error(fmt::format("a webview with label `{}` already exists", label));
  }
  if (config.data_directory) {
    std::error_code error;
    std::filesystem::create_directories(*config.data_directory, error);
    if (error) return make_error(error.message());
  }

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
  if (config.x && config.y)
    options.content_position = platform::LogicalPosition{*config.x, *config.y};
  if (config.center || config.prevent_overflow) {
    if (auto monitor = platform::primary_monitor()) {
      options.content_position =
          centred_position({options.content_size, options.min_content_size,
                            options.max_content_size, config.prevent_overflow, monitor->work_area,
                            static_cast<double>(monitor->scale_factor)});
    }
  }
  options.events = window_events(label);

  auto window = platform::Window::create(*platform_, std::move(options));
  if (!window) return make_error("failed to create window");

  const std::string url = start_url(config.url);
  auto origin_url = parse_url(url);
  const std::string origin = origin_url ? assets::window_origin(*origin_url) : "null";
  auto handle = std::make_shared<HostWebview>(
      label, registry_, [this](std::function<void()> task) { post(std::move(task)); },
      std::vector<std::string>{std::string(assets::kShellScheme), std::string(bridge::kIpcScheme)});
  const std::weak_ptr<HostWebview> weak_handle = handle;

  platform::WebViewOptions view_options;
  view_options.url = url;
  view_options.user_agent = config.user_agent;
  view_options.data_store_name = context_.config.identifier;
  view_options.initialization_scripts = bridge_->initialization_scripts(label, label);
  view_options.schemes.push_back(
      {std::string(assets::kShellScheme),
       [this, origin](HttpRequest request, platform::SchemeResponder responder) {
         responder.respond(assets::serve_shell_request(*context_.assets, request, origin));
       }});
  view_options.schemes.push_back(
      {std::string(bridge::kIpcScheme),
       [this, weak_handle](HttpRequest request, platform::SchemeResponder responder) {
         bridge::handle_scheme_request(bridge_->dispatcher(), std::move(request),
                                       weak_handle.lock(), std::move(responder));
       }});
  view_options.message_handlers.push_back(
      {std::string(bridge::kIpcMessageHandler), [this, weak_handle](std::string message) {
         bridge::handle_script_message(bridge_->dispatcher(), message, weak_handle.lock());
       }});
  view_options.allow_navigation = [this, weak_handle](const std::string& target) {
    auto parsed = parse_url(target);
    auto webview = weak_handle.lock();
    return !parsed || !webview || bridge_->allows_navigation(*webview, *parsed);
  };
  if (config.drag_drop_enabled) {
    view_options.on_drag = [this, label](platform::DragEvent drag) {
      // The drop handler answers at once; the event goes out on the loop's next turn.
      post([this, label, drag = std::move(drag)] { emit_drag_event(label, drag); });
    };
  }
  view_options.web_process_terminated = [this, label, url] {
    // A blank window helps nobody: start the service page afresh.
    if (auto webview = registry_.webview(label)) webview->view->load_url(url);
  };

  // Shown and focused at once, before the engine starts: the page paints into it later.
  if (config.visible) (*window)->show_and_focus();
  auto view = platform::WebView::create(**window, std::move(view_options));
  if (!view) return make_error(fmt::format("failed to create webview: {}", view.error().message));
  if (config.visible) (*view)->focus();

  auto window_record = std::make_shared<WindowRecord>();
  window_record->label = label;
  window_record->window = std::move(*window);
  auto webview_record = std::make_shared<WebviewRecord>();
  webview_record->label = label;
  webview_record->view = std::move(*view);
  webview_record->handle = handle;
  handle->attach(webview_record);
  registry_.add_window(window_record);
  registry_.add_webview(webview_record, label);

  (void)bridge_->events().emit(window_events::kWebviewCreated,
                               window_events::created_payload(label));
  (void)bridge_->events().emit(window_events::kWindowCreated,
                               window_events::created_payload(label));
  return {};
}

}  // namespace capsule::host
