#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "config/context.hpp"
#include "config/permissions/permission_gate.hpp"
#include "host/app/run_event.hpp"
#include "host/bridge/bridge.hpp"
#include "host/window/close_request.hpp"
#include "host/window/registry.hpp"
#include "host/window/resource_table.hpp"
#include "platform/application.hpp"
#include "platform/web_view.hpp"
#include "platform/window.hpp"

namespace capsule::host {

class App;

using SetupHook = std::function<Result<void>(App&)>;
using RunEventCallback = std::function<void(const RunEvent&)>;

// The running application: it owns the context, the platform's application (the event loop
// and the menu) and every window and web view, and carries the start-up and shut-down duties.
class App {
 public:
  ~App();

  // Runs the event loop on this (the main) thread until the application exits,
  // then does the exit duties. Returns the exit status. A failure held from an
  // event handler is rethrown once the loop has stopped.
  int run(RunEventCallback callback);

  // Thread-safe. The loop ends after the request has been reported; without a
  // code the status is 0.
  void request_exit(std::optional<int> code = std::nullopt);

  // Thread-safe; `task` runs on the main thread on a later turn.
  void post(std::function<void()> task);

  const config::AppContext& context() const { return context_; }
  const Registry& registry() const { return registry_; }
  bridge::Bridge& bridge() { return *bridge_; }

 private:
  friend class Builder;
  App(config::AppContext context, std::unique_ptr<platform::Application> platform, SetupHook setup);

  // The run's start and end (app.cpp).
  void on_ready();
  void on_exit();
  void report(const RunEvent& event);

  // A configured window and its web view (window_creation.cpp), in steps: what the web view's
  // shell scheme serves, where its drags go, how its failed loads and crashes recover, and the
  // pair's place in the registry, announced to the pages.
  Result<void> create_window(const config::WindowConfig& window);
  void serve_shell_scheme(platform::WebViewOptions& options);
  void forward_drags(platform::WebViewOptions& options, const std::string& label);
  void recover_failed_loads(platform::WebViewOptions& options, const config::WindowConfig& window);
  void add_window(const std::string& label, std::unique_ptr<platform::Window> window,
                  std::shared_ptr<BridgedWebView> webview);

  // What a window's events do (window_event_handlers.cpp): they reach the pages' listeners, a
  // page may take the close over, and the last window gone ends the run.
  platform::WindowEvents window_events(const std::string& label);
  void emit_window_event(const std::string& label, std::string_view event,
                         const nlohmann::json& payload);
  void confirm_close_takeover(const std::string& label, CloseListeners listeners);
  void emit_drag_event(const std::string& window_label, const platform::DragEvent& drag);
  void on_window_destroyed(const std::string& label);

  config::AppContext context_;
  config::permissions::PermissionGate permissions_;
  std::unique_ptr<platform::Application> platform_;
  SetupHook setup_;
  RunEventCallback callback_;
  Registry registry_;
  ResourceTable resources_;

  std::mutex state_mutex_;
  std::optional<int> exit_code_;

  // Last: its workers stop before anything they may use goes.
  std::unique_ptr<bridge::Bridge> bridge_;
};

}  // namespace capsule::host
