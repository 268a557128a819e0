#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/recovery/crash_reloads.hpp"
#include "messages/catalogue.hpp"
#include "platform/network.hpp"
#include "platform/timer.hpp"
#include "platform/web_view.hpp"

namespace capsule::host {

// How one web view recovers when its page cannot be shown: the error page in place of a failed
// load, tried again at once when the network comes back and otherwise after a growing delay,
// and reloads after crashes of its content process within a limit. Main thread only.
class LoadRecovery {
 public:
  // `view` gives the platform's view, or null once it is gone; `home` is the URL a crashed
  // page starts again from.
  LoadRecovery(std::string product, const messages::Catalogue& words,
               std::function<platform::WebView*()> view, std::string home);

  // The view's load callbacks.
  std::optional<std::string> failed(platform::LoadFailure failure);
  void started();
  void committed();
  void crashed();

 private:
  void retry();

  const std::string product_;
  const messages::Catalogue& words_;
  const std::function<platform::WebView*()> view_;
  const std::string home_;
  unsigned failures_ = 0;  // failed loads since the last that committed
  bool waiting_ = false;   // an error page that retries by itself is shown
  platform::Timer retry_timer_;
  CrashReloads crash_reloads_;
  platform::NetworkWatch network_;
};

}  // namespace capsule::host
