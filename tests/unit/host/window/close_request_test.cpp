#include "host/window/close_request.hpp"

#include <gtest/gtest.h>

#include "host/window/window_events.hpp"

namespace capsule::host {
namespace {

using bridge::EventTarget;

const std::string kCloseRequested(window_events::kCloseRequested);
const std::vector<std::string> kMainWebviews = {"main"};

struct Case {
  const char* name;
  std::string webview;
  std::string event;
  EventTarget target;
  bool takes_over;
};

TEST(CloseListeners, AreThoseOfTheWindowsPagesThatTheWindowsEventsReach) {
  const std::vector<Case> cases = {
      {"Any", "main", kCloseRequested, EventTarget::any(), true},
      {"Window main", "main", kCloseRequested, EventTarget::window("main"), true},
      {"WebviewWindow main", "main", kCloseRequested, EventTarget::webview_window("main"), true},
      {"Window of another label", "main", kCloseRequested, EventTarget::window("other"), false},
      {"Webview main", "main", kCloseRequested, EventTarget::webview("main"), false},
      {"AnyLabel main", "main", kCloseRequested, EventTarget::any_label("main"), false},
      {"App", "main", kCloseRequested, EventTarget::app(), false},
      {"another event", "main", "shell://destroyed", EventTarget::any(), false},
      {"another window's page", "other", kCloseRequested, EventTarget::window("main"), false},
  };
  for (const Case& c : cases) {
    bridge::ListenerRegistry listeners;
    listeners.add(c.webview, c.event, {c.target, 7});
    const CloseListeners expected = c.takes_over ? CloseListeners{{"main", {7}}} : CloseListeners{};
    EXPECT_EQ(close_listeners(listeners, "main", kMainWebviews), expected) << c.name;
  }
}

TEST(CloseListeners, AnUnlistenedOneNoLongerCounts) {
  bridge::ListenerRegistry listeners;
  listeners.add("main", kCloseRequested, {EventTarget::window("main"), 3});
  listeners.add("main", kCloseRequested, {EventTarget::any(), 4});
  EXPECT_EQ(close_listeners(listeners, "main", kMainWebviews), (CloseListeners{{"main", {3, 4}}}));
  listeners.remove(kCloseRequested, 3);
  listeners.remove(kCloseRequested, 4);
  EXPECT_TRUE(close_listeners(listeners, "main", kMainWebviews).empty());
}

TEST(CloseTakeover, TheWindowClosesOnceTheLastPageHoldsNoListener) {
  struct Answers {
    const char* name;
    std::size_t pages;
    std::vector<bool> holds;
    std::vector<bool> closes;
  };
  const std::vector<Answers> cases = {
      {"one page, a listener of a replaced document", 1, {false}, {true}},
      {"one page that holds its listener", 1, {true}, {false}},
      {"two pages, neither holds", 2, {false, false}, {false, true}},
      {"two pages, the first holds", 2, {true, false}, {false, false}},
      {"two pages, the last holds", 2, {false, true}, {false, false}},
      {"an answer too many", 1, {false, false}, {true, false}},
  };
  for (const Answers& c : cases) {
    CloseTakeover takeover(c.pages);
    for (std::size_t i = 0; i < c.holds.size(); ++i) {
      EXPECT_EQ(takeover.answer(c.holds[i]), c.closes[i]) << c.name << ", answer " << i;
    }
  }
}

}  // namespace
}  // namespace capsule::host
