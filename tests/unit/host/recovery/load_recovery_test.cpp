/*
 * Drives LoadRecovery through scripted events, among them documents that arrive with an HTTP error
 * status. After an outage the recovery waits, sends a probe when the timer fires, and then either
 * reloads the page or waits longer, depending on the answer. FakeEnvironment records the actions
 * and keeps the timer, network and probe callbacks, which run fires as the script says. Each
 * script gets its own recovery, and its result is the list of actions plus the wait still pending
 * at the end.
 */
#include "host/recovery/load_recovery.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace capsule::host {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr const char* kHome = "https://capsule.example/";

// Records what recovery does to the view and holds the timer, the network watch and the probe,
// which the test fires and answers.
class FakeEnvironment final : public RecoveryEnvironment {
 public:
  std::vector<std::string> actions;  // "reload", "load <url>", "show <url>", "probe <url>"
  std::optional<milliseconds> timer;
  std::function<void()> timer_run;
  std::function<void()> network_came_back;
  // Belongs to the probe last sent, until cancel_probe clears it. Passing it an empty optional
  // means that no answer came.
  std::function<void(std::optional<platform::ProbeAnswer>)> probe_answered;

  void reload() override { actions.push_back("reload"); }
  void load_url(const std::string& url) override { actions.push_back("load " + url); }
  // The URL alone goes into the record, so an empty page has to be caught here.
  void show_in_place(const std::string& html, const std::string& url) override {
    EXPECT_NE(html, "");
    actions.push_back("show " + url);
  }
  void start_timer(milliseconds delay, std::function<void()> run) override {
    timer = delay;
    timer_run = std::move(run);
  }
  void cancel_timer() override {
    timer.reset();
    timer_run = nullptr;
  }
  void watch_network(std::function<void()> came_back) override {
    network_came_back = std::move(came_back);
  }
  void probe(const std::string& url,
             std::function<void(std::optional<platform::ProbeAnswer>)> answered) override {
    actions.push_back("probe " + url);
    probe_answered = std::move(answered);
  }
  void cancel_probe() override { probe_answered = nullptr; }

  void answer(std::optional<platform::ProbeAnswer> answer) {
    // With no probe callback held, an answer has no effect, so a script may answer after a cancel.
    // The callback is taken out before it is called, because handling the answer may store another
    // one here.
    if (auto answered = std::move(probe_answered)) answered(std::move(answer));
  }

  // The timer is cleared before its callback runs, so that a timer started by the callback
  // survives. Firing with none pending does nothing.
  void fire_timer() {
    if (!timer_run) return;
    auto run = std::move(timer_run);
    cancel_timer();
    run();
  }
};

// What happens to the view, in the order it does. A document committed from: the service
// (200), the service saying it is unavailable (503; with Retry-After: 30; to a POST), another
// origin saying so, the service failing otherwise (500). The probe's answers: 200, 503, none.
enum class Step {
  failed,
  started,
  committed,
  unavailable,
  unavailable_for_30_s,
  unavailable_to_a_post,
  unavailable_elsewhere,
  server_error,
  crashed,
  timer_fires,
  network_back,
  answers,
  answers_unavailable,
  answers_nothing,
};

// The defaults describe a GET of the home page without Retry-After, so each step spells out just
// what sets it apart.
platform::MainFrameResponse response(int status, std::string url = kHome,
                                     std::string method = "GET",
                                     std::optional<std::string> retry_after = std::nullopt) {
  return {std::move(url), std::move(method), status, std::move(retry_after)};
}

struct Outcome {
  std::vector<std::string> actions;
  std::optional<milliseconds> timer;
};

Outcome run(std::initializer_list<Step> steps) {
  auto owned = std::make_unique<FakeEnvironment>();
  // The recovery takes ownership below; this reference stays valid while recovery lives and is how
  // the script reaches the stored callbacks.
  FakeEnvironment& environment = *owned;
  LoadRecovery recovery("P", messages::Catalogue::of(messages::Language::english), kHome,
                        std::move(owned));
  for (const Step step : steps) {
    switch (step) {
      case Step::failed:
        // A failure gives its error page back to the caller, so it leaves no "show" in the record.
        EXPECT_TRUE(recovery.failed(platform::LoadFailure::unreachable, kHome).has_value());
        break;
      case Step::started:
        recovery.started();
        break;
      case Step::committed:
        recovery.committed(response(200));
        break;
      case Step::unavailable:
        // Uses a page other than home, with a query, so that the expected probe proves the
        // document's own URL is asked and not the home page's.
        recovery.committed(response(503, std::string(kHome) + "page?x=1"));
        break;
      case Step::unavailable_for_30_s:
        // A 502 is treated as an outage just like a 503. The 30 is in seconds and takes the place
        // of the usual first wait of 2 s.
        recovery.committed(response(502, kHome, "GET", "30"));
        break;
      case Step::unavailable_to_a_post:
        // Loading the result of a POST again could submit the form twice; the case expects neither
        // a timer nor a probe.
        recovery.committed(response(503, kHome, "POST"));
        break;
      case Step::unavailable_elsewhere:
        // An outage status from an origin other than that of kHome sets off no retry.
        recovery.committed(response(504, "https://other.example/"));
        break;
      case Step::server_error:
        recovery.committed(response(500));
        break;
      case Step::answers:
        environment.answer(platform::ProbeAnswer{200, std::nullopt});
        break;
      case Step::answers_unavailable:
        environment.answer(platform::ProbeAnswer{503, std::nullopt});
        break;
      case Step::answers_nothing:
        environment.answer(std::nullopt);
        break;
      case Step::crashed:
        recovery.crashed();
        break;
      case Step::timer_fires:
        environment.fire_timer();
        break;
      case Step::network_back:
        // Relies on the recovery having called watch_network on construction, as one script
        // consists of this step alone.
        environment.network_came_back();
        break;
    }
  }
  // Copied out before recovery, and the environment it owns, are destroyed on return.
  return {environment.actions, environment.timer};
}

// Failed loads and outages share one count of tries. An outage followed by a failure waits 4 s, as
// started does not reset the count; an ordinary document committed in between does, and the wait
// is 2 s again.
TEST(LoadRecovery, Sequences) {
  using enum Step;
  const std::string home = std::string("load ") + kHome;
  const std::string error_page = std::string("show ") + kHome;
  const std::string probe = std::string("probe ") + kHome + "page?x=1";
  struct Case {
    const char* name;
    // Stays valid because cases is a plain array, which extends the life of the lists' backing
    // arrays. A std::vector of Case could leave them dangling.
    std::initializer_list<Step> steps;
    std::vector<std::string> actions;
    std::optional<milliseconds> timer;
  };
  // In "unavailable still", the 503 document starts a wait of 2 s, the timer fires and sends the
  // probe, and the 503 answer starts the next wait, doubled to 4 s. A missing answer counts the
  // same. Firing clears the timer, so a script that ends with the probe still out expects no
  // timer. When a load starts while the probe is out, even a 200 brings no reload, since the page
  // is already being loaded.
  const Case cases[] = {
      {"a failure waits 2 s", {failed}, {}, seconds{2}},
      {"the wait doubles with each failure in a row",
       {failed, timer_fires, started, failed, timer_fires, started, failed},
       {"reload", "reload"},
       seconds{8}},
      {"a committed load starts the count again",
       {failed, started, failed, started, failed, started, committed, failed},
       {},
       seconds{2}},
      {"the timer reloads once", {failed, timer_fires, timer_fires}, {"reload"}, {}},
      {"a load started meanwhile drops the timer", {failed, started, timer_fires}, {}, {}},
      {"a load started meanwhile ends the waiting", {failed, started, network_back}, {}, {}},
      // Retry on the error page reloads it: the load that starts is the only one.
      {"Retry while the timer runs", {failed, started, timer_fires, network_back}, {}, {}},
      {"the network's return reloads at once, and only once",
       {failed, network_back, timer_fires, network_back},
       {"reload"},
       {}},
      {"the network's return without an error page does nothing", {network_back}, {}, {}},
      {"a crash starts afresh and drops the wait", {failed, crashed, timer_fires}, {home}, {}},
      {"the service unavailable: asked again in the background after 2 s",
       {unavailable, timer_fires},
       {probe},
       {}},
      {"it answers otherwise: the page is loaded again",
       {unavailable, timer_fires, answers},
       {probe, "reload"},
       {}},
      {"unavailable still: asked again after 4 s",
       {unavailable, timer_fires, answers_unavailable},
       {probe},
       seconds{4}},
      {"no answer: asked again after 4 s",
       {unavailable, timer_fires, answers_nothing},
       {probe},
       seconds{4}},
      {"as long as it asked, within the schedule", {unavailable_for_30_s}, {}, seconds{30}},
      {"a load started meanwhile stops the tries",
       {unavailable, timer_fires, started, answers, timer_fires},
       {probe},
       {}},
      {"the count goes on through failed loads", {unavailable, started, failed}, {}, seconds{4}},
      {"and a document that is no outage starts it again",
       {unavailable, started, committed, failed},
       {},
       seconds{2}},
      // Shown as they came, and not asked again.
      {"another origin's 504", {unavailable_elsewhere, timer_fires}, {}, {}},
      {"a 503 to a form sent", {unavailable_to_a_post, timer_fires}, {}, {}},
      {"a 500", {server_error, timer_fires}, {}, {}},
      {"the fourth crash in a minute shows the error page",
       {crashed, crashed, crashed, crashed},
       {home, home, home, error_page},
       {}},
  };
  for (const Case& c : cases) {
    const Outcome outcome = run(c.steps);
    EXPECT_EQ(outcome.actions, c.actions) << c.name;
    EXPECT_EQ(outcome.timer, c.timer) << c.name;
  }
}

TEST(LoadRecovery, TheErrorPageCountsDownToTheTimer) {
  // No reference to the environment is kept, as this test reads the returned page and nothing
  // else.
  LoadRecovery recovery("P", messages::Catalogue::of(messages::Language::english), kHome,
                        std::make_unique<FakeEnvironment>());
  for (const char* expected : {"data-retry-in=\"2\"", "data-retry-in=\"4\""}) {
    const auto page = recovery.failed(platform::LoadFailure::no_network, kHome);
    ASSERT_TRUE(page.has_value());
    EXPECT_NE(page->find(expected), std::string::npos) << *page;
    // Ends the wait without resetting the count, which is why the second page counts down from 4.
    recovery.started();
  }
}

}  // namespace
}  // namespace capsule::host
