#include "host/recovery/load_recovery.hpp"

#include "base/url.hpp"
#include "host/recovery/error_page.hpp"
#include "host/recovery/failed_site.hpp"
#include "host/recovery/retry_after.hpp"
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

std::string origin_of(const std::string& url) {
  const auto parsed = parse_url(url);
  return parsed ? parsed->origin() : "null";
}

// What a proxy answers for a service behind it that is down or overloaded.
bool says_unavailable(int status) { return status == 502 || status == 503 || status == 504; }

}  // namespace

LoadRecovery::LoadRecovery(std::string product, const messages::Catalogue& words, std::string home,
                           std::unique_ptr<RecoveryEnvironment> environment)
    : product_(std::move(product)),
      words_(words),
      home_(std::move(home)),
      service_origin_(origin_of(home_)),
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
  environment_->cancel_probe();
}

void LoadRecovery::committed(const platform::MainFrameResponse& response) {
  // Only a GET is asked again: a form sent again by itself could act twice.
  const bool unavailable = says_unavailable(response.status) && response.method == "GET" &&
                           service_origin_ != "null" && origin_of(response.url) == service_origin_;
  if (!unavailable) {
    failures_ = 0;
    return;
  }
  ++failures_;
  unavailable_url_ = response.url;
  wait_for_service(response.retry_after);
}

void LoadRecovery::crashed() {
  started();
  if (crash_reloads_.allow(CrashReloads::Clock::now())) {
    environment_->load_url(home_);
    return;
  }
  // A page that keeps bringing its process down stays down until the user reloads it.
  environment_->show_in_place(error_page(PageProblem::stopped_working, words_, product_), home_);
}

void LoadRecovery::wait_for_service(const std::optional<std::string>& retry_after_value) {
  const auto asked = retry_after_value
                         ? retry_after(*retry_after_value, std::chrono::system_clock::now())
                         : std::nullopt;
  environment_->start_timer(unavailable_retry_delay(failures_, asked), [this] {
    environment_->probe(unavailable_url_,
                        [this](std::optional<platform::ProbeAnswer> answer) { on_answer(answer); });
  });
}

void LoadRecovery::on_answer(const std::optional<platform::ProbeAnswer>& answer) {
  if (answer && !says_unavailable(answer->status)) {
    environment_->reload();
    return;
  }
  // Unavailable still, or no answer at all: the page that says so stays, and is asked again.
  ++failures_;
  wait_for_service(answer ? answer->retry_after : std::nullopt);
}

void LoadRecovery::retry() {
  waiting_ = false;
  environment_->cancel_timer();
  environment_->reload();
}

}  // namespace capsule::host
