/*
 * Passes recovery's requests on to the platform's web view, timer, network watch and HTTP probe.
 * The web view is looked up through view_ on each call and not kept, so a page request made after
 * it has gone does nothing. The timer, watch and probe are members and do not depend on the view.
 */
#include "host/recovery/platform_environment.hpp"

namespace capsule::host {

PlatformRecoveryEnvironment::PlatformRecoveryEnvironment(std::function<platform::WebView*()> view)
    : view_(std::move(view)) {}

void PlatformRecoveryEnvironment::reload() {
  if (platform::WebView* view = view_()) view->reload();
}

void PlatformRecoveryEnvironment::load_url(const std::string& url) {
  if (platform::WebView* view = view_()) view->load_url(url);
}

void PlatformRecoveryEnvironment::show_in_place(const std::string& html, const std::string& url) {
  if (platform::WebView* view = view_()) view->show_in_place(html, url);
}

void PlatformRecoveryEnvironment::start_timer(std::chrono::milliseconds delay,
                                              std::function<void()> run) {
  timer_.start(delay, std::move(run));
}

void PlatformRecoveryEnvironment::cancel_timer() { timer_.cancel(); }

// Calling this again replaces the watch: emplace destroys the earlier one before it builds the
// new.
void PlatformRecoveryEnvironment::watch_network(std::function<void()> came_back) {
  network_.emplace(std::move(came_back));
}

void PlatformRecoveryEnvironment::probe(
    const std::string& url, std::function<void(std::optional<platform::ProbeAnswer>)> answered) {
  probe_.start(url, std::move(answered));
}

void PlatformRecoveryEnvironment::cancel_probe() { probe_.cancel(); }

}  // namespace capsule::host
