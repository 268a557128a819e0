#pragma once

#include <functional>
#include <optional>

#include "host/recovery/load_recovery.hpp"
#include "platform/http_probe.hpp"
#include "platform/network.hpp"
#include "platform/timer.hpp"
#include "platform/web_view.hpp"

namespace capsule::host {

// Recovery in the program: the web view that `view` gives (null once it is gone), a timer of
// the main thread, the system's network watch and a probe of its own. Main thread only.
class PlatformRecoveryEnvironment final : public RecoveryEnvironment {
 public:
  explicit PlatformRecoveryEnvironment(std::function<platform::WebView*()> view);

  void reload() override;
  void load_url(const std::string& url) override;
  void show_in_place(const std::string& html, const std::string& url) override;
  void start_timer(std::chrono::milliseconds delay, std::function<void()> run) override;
  void cancel_timer() override;
  void watch_network(std::function<void()> came_back) override;
  void probe(const std::string& url,
             std::function<void(std::optional<platform::ProbeAnswer>)> answered) override;
  void cancel_probe() override;

 private:
  const std::function<platform::WebView*()> view_;
  platform::Timer timer_;
  std::optional<platform::NetworkWatch> network_;
  platform::HttpProbe probe_;
};

}  // namespace capsule::host
