/*
 * Turns the platform's window callbacks into events for the pages and reports for the program, and
 * carries a close through to its end. The handlers capture the label and look windows and web
 * views up when they need them. A close request goes ahead at once or waits until the listening
 * pages have answered. A destroyed window leaves the registry on a later turn of the loop, and
 * when none remains the application is asked to exit.
 */
#include "host/app/app.hpp"
#include "host/window/close_request.hpp"
#include "host/window/window_events.hpp"

namespace capsule::host {

platform::WindowEvents App::window_events(const std::string& label) {
  namespace events = window_events;
  platform::WindowEvents handlers;
  handlers.resized = [this, label](platform::PhysicalSize size) {
    emit_window_event(label, events::kResize, events::size_payload(size));
  };
  // Held by shared pointer so that copies of the handler work on the same tracker. A move for
  // which it returns no position emits nothing.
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
    // Without takers, false leaves the close to the platform; true holds it back, and
    // confirm_close_takeover then decides.
    if (takers.empty()) return false;
    confirm_close_takeover(label, std::move(takers));
    return true;
  };
  handlers.destroyed = [this, label] {
    // Emitted while the registry still holds the window; its removal is only posted by the next
    // call.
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
    // Expects one answer for each web view in listeners, so two web views mean two calls of
    // answered. The window is closed on the call for which answer() returns true.
    auto takeover = std::make_shared<CloseTakeover>(listeners.size());
    const auto answered = [this, label, takeover](bool holds_listener) {
      if (!takeover->answer(holds_listener)) return;
      // Looked up again because the window may have gone while the pages were answering.
      if (auto window = registry_.window(label)) window->window->close();
    };
    for (const auto& [webview_label, ids] : listeners) {
      auto webview = registry_.webview(webview_label);
      platform::WebView* view = webview ? webview->view() : nullptr;
      // A web view that has gone still has to be counted, as holding no listener, or the takeover
      // would stay one answer short.
      if (!view) {
        answered(false);
        continue;
      }
      // Only the text true counts as a held listener; a failed evaluation or another value is an
      // answer of false.
      view->evaluate_script_for_value(
          bridge::holds_listeners_script(window_events::kCloseRequested, ids),
          [answered](Result<std::string> value) { answered(value && *value == "true"); });
    }
  });
}

void App::emit_drag_event(const std::string& window_label, const platform::DragEvent& drag) {
  const auto message = window_events::drag_message(drag);
  const auto webviews = registry_.webviews_of(window_label);
  // A window main whose only web view is also main is addressed by label; with a second web view,
  // or a differently named one, the window target is used.
  const bool own_label = webviews.size() == 1 && webviews.front() == window_label;
  const auto target = own_label ? bridge::EventTarget::any_label(window_label)
                                : bridge::EventTarget::window(window_label);
  (void)bridge_->events().emit_to(target, message.event, message.payload);
}

void App::on_window_destroyed(const std::string& label) {
  // The toolkit is still inside the window's destruction: let go of it on a later turn.
  post([this, label] {
    // The count left after the removal decides on the exit, and the program hears that the last
    // window is destroyed before the exit is requested.
    const std::size_t remaining = registry_.remove_window(label);
    report(run_event::WindowDestroyed{label});
    if (remaining == 0) request_exit();
  });
}

}  // namespace capsule::host
