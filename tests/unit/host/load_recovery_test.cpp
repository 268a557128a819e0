/*
 * Drives LoadRecovery through scripted events and checks what it does to the view and which wait
 * it leaves behind. run hands the recovery a FakeEnvironment, which records actions and stores
 * callbacks instead of running them. The script then fires those callbacks by hand, so a wait of
 * seconds costs no time.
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

// Records what recovery does to the view and holds the timer and the network watch, which the
// test fires.
class FakeEnvironment final : public RecoveryEnvironment {
 public:
  std::vector<std::string> actions;  // "reload", "load <url>", "show <url>"
  std::optional<milliseconds> timer;
  std::function<void()> timer_run;
  // Firing the network's return leaves this set, so a script can do it twice.
  std::function<void()> network_came_back;

  void reload() override { actions.push_back("reload"); }
  void load_url(const std::string& url) override { actions.push_back("load " + url); }
  // The record keeps the URL alone, so the page's text is checked here.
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

  // Takes the callback out and clears the timer before running it: the callback may start a new
  // timer, which clearing afterwards would wipe. With no timer pending it does nothing, so a
  // script can fire twice to show that the second has no effect.
  void fire_timer() {
    if (!timer_run) return;
    auto run = std::move(timer_run);
    cancel_timer();
    run();
  }
};

// What happens to the view, in the order it does.
enum class Step { failed, started, committed, crashed, timer_fires, network_back };

struct Outcome {
  std::vector<std::string> actions;
  std::optional<milliseconds> timer;
};

Outcome run(std::initializer_list<Step> steps) {
  auto owned = std::make_unique<FakeEnvironment>();
  // Taken before ownership moves into the recovery; the object stays where it is on the heap and
  // lives as long as recovery does.
  FakeEnvironment& environment = *owned;
  LoadRecovery recovery("P", messages::Catalogue::of(messages::Language::english), kHome,
                        std::move(owned));
  for (const Step step : steps) {
    switch (step) {
      case Step::failed:
        // The error page is returned to the caller and not sent through show_in_place, so a
        // failure adds no action to the record.
        EXPECT_TRUE(recovery.failed(platform::LoadFailure::unreachable, kHome).has_value());
        break;
      case Step::started:
        recovery.started();
        break;
      case Step::committed:
        recovery.committed();
        break;
      case Step::crashed:
        recovery.crashed();
        break;
      case Step::timer_fires:
        environment.fire_timer();
        break;
      case Step::network_back:
        // A script may begin with this step, so the recovery has to call watch_network when it is
        // built; calling an empty std::function throws.
        environment.network_came_back();
        break;
    }
  }
  return {environment.actions, environment.timer};
}

TEST(LoadRecovery, Sequences) {
  using enum Step;
  const std::string home = std::string("load ") + kHome;
  const std::string error_page = std::string("show ") + kHome;
  struct Case {
    const char* name;
    // The lists' backing arrays live as long as the cases array because it is a plain local
    // aggregate. Copied into a std::vector, the lists could dangle.
    std::initializer_list<Step> steps;
    std::vector<std::string> actions;
    std::optional<milliseconds> timer;
  };
  // In the doubling case the three failures wait 2, 4 and 8 s. The first two timers fire and give
  // the two reloads; the third is still pending, hence 8 s at the end. In the next case each
  // started drops the wait, so nothing is reloaded, and the commit brings the fourth failure back
  // to 2 s.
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
  LoadRecovery recovery("P", messages::Catalogue::of(messages::Language::english), kHome,
                        std::make_unique<FakeEnvironment>());
  for (const char* expected : {"data-retry-in=\"2\"", "data-retry-in=\"4\""}) {
    const auto page = recovery.failed(platform::LoadFailure::no_network, kHome);
    ASSERT_TRUE(page.has_value());
    EXPECT_NE(page->find(expected), std::string::npos) << *page;
    // Drops the wait but keeps the count of failures, so the second round shows 4 and not 2.
    recovery.started();
  }
}

}  // namespace
}  // namespace capsule::host
