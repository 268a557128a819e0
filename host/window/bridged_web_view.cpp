/*
 * Ties a platform web view to the bridge and lets other threads run scripts in it. The handle is
 * made before the view, because the view's callbacks need a weak reference to it. From then on
 * view_ belongs to the main thread, while the atomics closed_ and queued_ let evaluate_script
 * refuse or queue a script from elsewhere.
 */
#include "host/window/bridged_web_view.hpp"

#include <fmt/format.h>

#include "host/bridge/transports.hpp"
#include "platform/main_thread.hpp"

namespace capsule::host {

Result<std::shared_ptr<BridgedWebView>> BridgedWebView::create(std::string label,
                                                               std::string window_label,
                                                               platform::Window& window,
                                                               platform::WebViewOptions options,
                                                               const bridge::Bridge& bridge) {
  // Names are gathered before `options` is moved into the platform's view, and the ipc scheme is
  // listed with the caller's own.
  std::vector<std::string> schemes;
  for (const platform::CustomScheme& scheme : options.schemes) schemes.push_back(scheme.name);
  schemes.emplace_back(bridge::kIpcScheme);
  // The constructor is private, out of reach of std::make_shared.
  std::shared_ptr<BridgedWebView> webview(
      new BridgedWebView(std::move(label), std::move(window_label), std::move(schemes)));

  // The platform's callbacks hold the web view weakly: it owns them.
  const std::weak_ptr<BridgedWebView> weak = webview;
  options.schemes.push_back(
      {std::string(bridge::kIpcScheme),
       [weak, &bridge](HttpRequest request, std::unique_ptr<platform::RequestBody> body,
                       platform::SchemeResponder responder) {
         bridge::handle_scheme_request(bridge.dispatcher(), std::move(request), std::move(body),
                                       weak.lock(), std::move(responder));
       }});
  options.message_handlers.push_back(
      {std::string(bridge::kIpcMessageHandler), [weak, &bridge](std::string message) {
         bridge::handle_script_message(bridge.dispatcher(), std::move(message), weak.lock());
       }});
  options.allow_navigation = [weak, &bridge](const std::string& target) {
    auto parsed = parse_url(target);
    auto handle = weak.lock();
    return !parsed || !handle || bridge.allows_navigation(*handle, *parsed);
  };

  auto view = platform::WebView::create(window, std::move(options));
  if (!view) return view.error();
  // view_ is null until here, a state in which main_frame gives an empty frame.
  webview->view_ = std::move(*view);
  return webview;
}

BridgedWebView::BridgedWebView(std::string label, std::string window_label,
                               std::vector<std::string> schemes)
    : label_(std::move(label)),
      window_label_(std::move(window_label)),
      schemes_(std::move(schemes)) {}

plugin_api::MainFrame BridgedWebView::main_frame() const {
  if (!view_) return {};
  return {view_->committed_url(), view_->url(), view_->load_pending()};
}

Result<void> BridgedWebView::evaluate_script(std::string script) {
  if (closed_.load()) return make_error(fmt::format("webview `{}` is gone", label_));
  // In call order for this web view: a script runs at once only when none waits before it.
  if (platform::on_main_thread() && queued_.load() == 0) {
    view_->evaluate_script(script);
    return {};
  }
  // Raised before the post: the task could otherwise run first and take the unsigned count below
  // zero. While it is above zero, a script from the main thread is queued too, behind those
  // already waiting.
  queued_.fetch_add(1);
  platform::post_to_main_thread([webview = shared_from_this(), script = std::move(script)] {
    // Lowered even when the view has gone, so the count keeps matching the tasks that wait. A
    // script whose view was closed after the post is dropped, though its caller was given success:
    // that result means accepted, not run.
    webview->queued_.fetch_sub(1);
    if (webview->view_) webview->view_->evaluate_script(script);
  });
  return {};
}

void BridgedWebView::close() {
  // Set before the view is destroyed, so that a script asked for during its destruction is refused
  // and does not reach a null view_. Closing twice does no harm.
  closed_.store(true);
  view_.reset();
}

}  // namespace capsule::host
