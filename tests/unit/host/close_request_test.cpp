/*
 * Checks when a close request is held back because a page listens for it. Each test fills a
 * ListenerRegistry, then asks a CloseRequestDecision for window "main" whether prevents_close
 * holds. The registry is passed in on each call, so one decision can be asked again as listeners
 * come and go. The decision has state of its own too: document_replaced makes it disregard
 * listeners that a web view had registered up to then.
 */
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
  bool prevents;
};

// A listener counts when its web view is in kMainWebviews, its event is the close request, and its
// target is any, or the window or webview window labelled "main". The false rows break one of
// these at a time.
TEST(CloseRequestDecision, PreventsWhenAListenerOfTheWindowsPageIsReached) {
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
    const CloseRequestDecision decision("main");
    EXPECT_EQ(decision.prevents_close(listeners, kMainWebviews), c.prevents) << c.name;
  }
}

TEST(CloseRequestDecision, NoListenerOrAnUnlistenedOneLetsTheCloseProceed) {
  bridge::ListenerRegistry listeners;
  const CloseRequestDecision decision("main");
  EXPECT_FALSE(decision.prevents_close(listeners, kMainWebviews));
  listeners.add("main", kCloseRequested, {EventTarget::window("main"), 3});
  EXPECT_TRUE(decision.prevents_close(listeners, kMainWebviews));
  // Removal goes by event and id, so the 3 has to match the id given to add.
  listeners.remove(kCloseRequested, 3);
  EXPECT_FALSE(decision.prevents_close(listeners, kMainWebviews));
}

TEST(CloseRequestDecision, ListenersOfReplacedDocumentsNoLongerCount) {
  bridge::ListenerRegistry listeners;
  CloseRequestDecision decision("main");
  listeners.add("main", kCloseRequested, {EventTarget::any(), 1});
  listeners.add("other", kCloseRequested, {EventTarget::window("other"), 2});

  // The registry keeps the first document's listener after a navigation.
  decision.document_replaced(listeners, "main");
  EXPECT_FALSE(decision.prevents_close(listeners, kMainWebviews));

  // The new document listens in its turn, and is replaced in its turn.
  listeners.add("main", kCloseRequested, {EventTarget::window("main"), 5});
  // Listener 1 is still registered but set aside, so this true result comes from listener 5 alone.
  EXPECT_TRUE(decision.prevents_close(listeners, kMainWebviews));
  decision.document_replaced(listeners, "main");
  EXPECT_FALSE(decision.prevents_close(listeners, kMainWebviews));

  // Another web view's navigation sets nothing of this one aside.
  listeners.add("main", kCloseRequested, {EventTarget::any(), 8});
  decision.document_replaced(listeners, "other");
  EXPECT_TRUE(decision.prevents_close(listeners, kMainWebviews));
}

}  // namespace
}  // namespace capsule::host
