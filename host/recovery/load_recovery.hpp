#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/recovery/crash_reloads.hpp"
#include "messages/catalogue.hpp"
#include "platform/http_probe.hpp"
#include "platform/web_view.hpp"

namespace capsule::host {

// What recovery acts on and waits with: in the program the window's web view, a timer of the
// main thread and the system's network watch (platform_environment.hpp); in tests, fakes that
// the test drives.
class RecoveryEnvironment {
 public:
  virtual ~RecoveryEnvironment() = default;

  // The view's; each does nothing once the view is gone.
  virtual void reload() = 0;
  virtual void load_url(const std::string& url) = 0;
  virtual void show_in_place(const std::string& html, const std::string& url) = 0;

  // One run pending at most: starting again replaces it, cancelling drops it.
  virtual void start_timer(std::chrono::milliseconds delay, std::function<void()> run) = 0;
  virtual void cancel_timer() = 0;
  // `came_back` runs each time the network becomes available after it was not.
  virtual void watch_network(std::function<void()> came_back) = 0;

  // Asks the server of `url` in the background how it answers (http_probe.hpp): one probe at
  // most, replaced by the next, dropped by cancelling.
  virtual void probe(const std::string& url,
                     std::function<void(std::optional<platform::ProbeAnswer>)> answered) = 0;
  virtual void cancel_probe() = 0;
};

// How one web view recovers when its page cannot be shown: the error page in place of a failed
// load, tried again at once when the network comes back and otherwise after a growing delay;
// the service's own answer that it is unavailable (502, 503, 504), shown as it came while the
// service is asked again in the background on the same schedule, or when it says, until it
// answers otherwise; and reloads after crashes of its content process within a limit. Main
// thread only.
class LoadRecovery {
 public:
  // `home` is the service's URL, which a crashed page starts again from.
  LoadRecovery(std::string product, const messages::Catalogue& words, std::string home,
               std::unique_ptr<RecoveryEnvironment> environment);

  // The view's load callbacks.
  std::optional<std::string> failed(platform::LoadFailure failure, const std::string& url);
  void started();
  void committed(const platform::MainFrameResponse& response);
  void crashed();

 private:
  void retry();
  // Waits for the unavailable service, as long as it asked (a Retry-After value) or else the
  // schedule says, then asks it again.
  void wait_for_service(const std::optional<std::string>& retry_after);
  void on_answer(const std::optional<platform::ProbeAnswer>& answer);

  const std::string product_;
  const messages::Catalogue& words_;
  const std::string home_;
  const std::string service_origin_;
  const std::unique_ptr<RecoveryEnvironment> environment_;
  // Failed loads, and the service's answers that it is unavailable, since the last document
  // that committed otherwise.
  unsigned failures_ = 0;
  std::string unavailable_url_;  // of the document that says so, while it is asked again
  bool waiting_ = false;   // an error page that retries by itself is shown
  CrashReloads crash_reloads_;
};

}  // namespace capsule::host
