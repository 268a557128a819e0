#include "host/recovery/load_recovery.hpp"

#include "host/recovery/error_page.hpp"
#include "host/recovery/failed_site.hpp"
#include "host/recovery/retry_delay.hpp"

namespace capsule::host {

namespace {

PageProblem problem_of(platform::LoadFailure failure) {
  switch (failure) {
    case platform::LoadFailure::no_network:
      return PageProblem::no_network;
    case platform::LoadFailure::unreachable:
      return PageProblem::unreachable;
    case platform::LoadFailure::certificate:
      return PageProblem::certificate;
    case platform::LoadFailure::timed_out:
      return PageProblem::timed_out;
  }
  return PageProblem::unreachable;
}

}  // namespace

LoadRecovery::LoadRecovery(std::string product, const messages::Catalogue& words,
                           std::string home, std::unique_ptr<RecoveryEnvironment> environment)
    : product_(std::move(product)),
      words_(words),
      home_(std::move(home)),
      environment_(std::move(environment)) {
  environment_->watch_network([this] {
    if (waiting_) retry();
  });
}

std::optional<std::string> LoadRecovery::failed(platform::LoadFailure failure,
                                                 const std::string& url) {
  ++failures_;
  waiting_ = true;
  const std::chrono::seconds delay = retry_delay(failures_);
  environment_->start_timer(delay, [this] { retry(); });
  return error_page(problem_of(failure), words_, product_, failed_site(url, home_), delay);
}

void LoadRecovery::started() {
  waiting_ = false;
  environment_->cancel_timer();
}

void LoadRecovery::committed() { failures_ = 0; }

void LoadRecovery::crashed() {
  started();
  if (crash_reloads_.allow(CrashReloads::Clock::now())) {
    environment_->load_url(home_);
    return;
  }
  // A page that keeps bringing its process down stays down until the user reloads it.
  environment_->show_in_place(error_page(PageProblem::stopped_working, words_, product_), home_);
}

void LoadRecovery::retry() {
  waiting_ = false;
  environment_->cancel_timer();
  environment_->reload();
}

}  // namespace capsule::host
