#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "config/context.hpp"
#include "host/app/resource_table.hpp"
#include "host/app/run_event.hpp"
#include "host/menu/menu.hpp"
#include "host/window/registry.hpp"
#include "platform/event_loop.hpp"

namespace capsule::host {

class App;

using SetupHook = std::function<Result<void>(App&)>;
using RunEventCallback = std::function<void(const RunEvent&)>;

// The running application: it owns the context, the event loop, the menu and
// every window and web view, and carries the start-up and shut-down duties.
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
  // Ends the loop at once with `code`, without asking any window (Quit).
  void exit_now(int code);

  // Thread-safe; `task` runs on the main thread on a later turn.
  void post(std::function<void()> task);

  const config::AppContext& context() const { return context_; }
  const Registry& registry() const { return registry_; }

 private:
  friend class Builder;
  App(config::AppContext context, std::unique_ptr<platform::EventLoop> loop, SetupHook setup);

  void install_menu(menu::Menu menu);
  void on_ready();
  void on_exit();
  void report(const RunEvent& event);

  Result<void> create_window(const config::WindowConfig& window);
  platform::MenuBar menu_bar_for(const std::string& window_label);
  void on_menu_action(const std::string& window_label, const menu::MenuItem& item);
  void on_window_destroyed(const std::string& label);

  config::AppContext context_;
  std::unique_ptr<platform::EventLoop> loop_;
  SetupHook setup_;
  RunEventCallback callback_;
  Registry registry_;
  ResourceTable resources_;

  std::mutex menu_mutex_;
  std::optional<menu::Menu> menu_;

  std::mutex state_mutex_;
  std::thread::id main_thread_;
  std::optional<int> exit_code_;
};

// Assembles the application: the shell's defaults, the program's setup hook,
// then the context.
class Builder {
 public:
  Builder& setup(SetupHook hook);

  // On the main thread: creates the event loop, installs the default menu and
  // prepares the host. Fails when the toolkit cannot start.
  Result<std::unique_ptr<App>> build(config::AppContext context);

 private:
  SetupHook setup_;
};

}  // namespace capsule::host
