/*
 * Carries a run from its first window to its exit status. run() gives control to the platform's
 * loop, which calls back into on_ready(); once the loop returns, on_exit() reports the end and
 * drops the resources. request_exit() works through post() and leaves the status in exit_code_,
 * guarded by state_mutex_, for run() to return.
 */
#include "host/app/app.hpp"

#include <fmt/format.h>

#include "base/fatal.hpp"
#include "platform/main_thread.hpp"

namespace capsule::host {

// The permissions are moved out of context_, so context_ has to be declared before permissions_.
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
  // Without an exit request no code is stored, and the status is 0.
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
  // Reported first, while the resources still exist for the callback.
  report(run_event::Exit{});
  resources_.clear();
  for (const auto& window : registry_.all_windows()) window->resources.clear();
  for (const auto& webview : registry_.all_webviews()) webview->resources().clear();
}

void App::request_exit(std::optional<int> code) {
  post([this, code] {
    // For code 3 the callback hears of 3, then 3 is stored, and only then is the loop told to
    // quit.
    report(run_event::ExitRequested{code});
    {
      std::lock_guard lock(state_mutex_);
      exit_code_ = code.value_or(0);
    }
    platform_->quit();
  });
}

void App::post(std::function<void()> task) { platform::post_to_main_thread(std::move(task)); }

}  // namespace capsule::host
