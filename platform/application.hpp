#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "base/result.hpp"
#include "platform/menu.hpp"

namespace capsule::platform {

struct ApplicationIdentity {
  std::string name;        // shown by the system (menus, about dialog)
  std::string identifier;  // reverse-DNS; names the program class and the data directories
};

// A launch that found the application already running for the user.
struct OtherCopy {
  // The data folder that copy holds, when no more could be done; empty when it was asked to come
  // to the front.
  std::string data_folder;
};

// The application as the system knows it: the event loop, the menu with the actions of its
// roles, the About panel, and what every window gets by default. One per process, created on
// the process's main thread, which then owns every window, web view and menu; other threads
// reach it through post_to_main_thread() (main_thread.hpp). Main thread only; every operation
// checks that it is called there. Windows must go before it.
class Application {
 public:
  // The backend's toolkit state; defined by the backend alone.
  struct Native;

  // Fails when the toolkit cannot start, e.g. without a display.
  // Creating it on any other thread than the main thread is fatal.
  static Result<std::unique_ptr<Application>> create(const ApplicationIdentity& identity);

  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Makes this process the application's one running copy for the user. Called once, before
  // the first window and so before any web view opens the data store. When another copy
  // runs, it is asked to bring its window to the front, and this process should end with
  // status 0. Fails when the data folder cannot be locked.
  Result<std::optional<OtherCopy>> become_sole_copy();

  // Calls `on_ready` once the loop is running, then runs until quit() or a Quit item. A
  // failure thrown from any callback of the loop is held, stops the loop, and is rethrown here
  // once the loop has ended.
  void run(std::function<void()> on_ready);
  void quit();

  // The name the system knows the running application by; empty when it knows none.
  std::string name() const;

  // The application's menu. The backend carries out its roles itself: editing commands in the
  // web view of the window in front, that window's minimize, zoom, full screen and close (as
  // its close button: the close request comes first), hiding and showing every window, Quit
  // (no close request: once each window's page agreed to be left, where the backend can ask
  // it, the loop ends and run() returns) and the About panel with the item's AboutData;
  // custom items call their own action. A window on GTK carries a copy of the menu installed
  // when it was created; macOS shows one menu for the application.
  void set_menu(Menu menu);

  // The icon of every window created afterwards. The pixels (RGBA, rows top to bottom) are
  // referenced, not copied: they must outlive every window.
  void set_default_window_icon(std::span<const std::uint8_t> rgba, std::uint32_t width,
                               std::uint32_t height);

 private:
  friend class Window;

  explicit Application(std::unique_ptr<Native> native);

  std::unique_ptr<Native> native_;
};

}  // namespace capsule::platform
