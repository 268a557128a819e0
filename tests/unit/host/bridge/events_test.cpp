/*
 * Checks the path of an event from its name to the script a page runs: which names are valid, how
 * a page's JSON becomes an EventTarget, which listeners a target reaches, and what text is
 * delivered. The emission tests share one Events object over a fake directory of web views.
 * Listeners are put into its registry first, then an emit call selects among them, and each fake
 * web view records the scripts it was given. Expected scripts are built with delivery_script,
 * whose exact text is pinned by the last test.
 */
#include "host/bridge/events.hpp"

#include <gtest/gtest.h>

#include "host/bridge/event_name.hpp"
#include "host/bridge/page_json.hpp"
#include "tests/unit/host/bridge/json_body.hpp"
#include "tests/unit/host/bridge/listener_lookup.hpp"
#include "tests/unit/plugin_api/fake_webview.hpp"

namespace capsule::host::bridge {
namespace {

using nlohmann::json;
using Kind = EventTarget::Kind;

// Names are UTF-8 bytes judged by character, so letters and digits of other scripts pass, as do
// the four marks - / : and _. The empty name is valid too.
TEST(EventName, AllowsUnicodeLettersAndDigitsAndFourMarks) {
  for (const char* name : {"", "shell://close-requested", "a_b/c:d-e", "\xC3\xA9v\xC3\xA9nement",
                           "\xE4\xBA\x8B\xE4\xBB\xB6",  // 事件
                           "\xD9\xA3",                  // Arabic-Indic digit three
                           "x\xC2\xB2",                 // superscript two
                           "\xE2\x85\xAB"}) {           // Roman numeral twelve
    EXPECT_TRUE(is_valid_event_name(name)) << name;
  }
  // The last two names are not valid UTF-8: a stray FF byte, and a three-byte character cut after
  // two. The literal with the dash is split because a "b" straight after \x94 would be read as one
  // more hex digit.
  for (const char* name : {" ", "a.b", "a b", "a!", "\xF0\x9F\x98\x80",
                           "a\xE2\x80\x94"
                           "b",
                           "bad\xFF", "\xE4\xBA"}) {
    EXPECT_FALSE(is_valid_event_name(name)) << name;
  }
}

// The target a page's value names, or why it names none.
Result<EventTarget> target_of(const json& value) {
  const plugin_api::JsonDocument document = fakes::json_body(value);
  return parse_event_target(document.value());
}

TEST(EventTarget, ParsesTheTaggedForm) {
  EXPECT_EQ(*target_of({{"kind", "Any"}}), EventTarget::any());
  // A label on a kind that takes none is ignored, not refused.
  EXPECT_EQ(*target_of({{"kind", "App"}, {"label", "ignored"}}), EventTarget::app());
  EXPECT_EQ(*target_of({{"kind", "WebviewWindow"}, {"label", "main"}}),
            EventTarget::webview_window("main"));
  EXPECT_EQ(*target_of(json::parse(R"({"kind":"Any","kind":"Window","label":"a","label":"b"})")),
            EventTarget::window("b"));

  // The reason is compared word for word. Kinds are case-sensitive, so "any" is as unknown as
  // "Foo", and a missing label is an error only for a kind that needs one.
  struct Case {
    json value;
    const char* reason;
  } cases[] = {
      {json{{"kind", "Foo"}},
       "unknown variant `Foo`, expected one of `Any`, `AnyLabel`, `App`, `Window`, `Webview`, "
       "`WebviewWindow`"},
      {json{{"kind", "any"}},
       "unknown variant `any`, expected one of `Any`, `AnyLabel`, `App`, `Window`, `Webview`, "
       "`WebviewWindow`"},
      {json{{"label", "main"}}, "missing field `kind`"},
      {json{{"kind", 1}}, "invalid type: integer `1`, expected variant identifier"},
      {json{{"kind", "Window"}}, "missing field `label`"},
      {json{{"kind", "Window"}, {"label", 3}}, "invalid type: integer `3`, expected a string"},
      {json("Any"), "invalid type: string \"Any\", expected internally tagged enum EventTarget"},
  };
  for (const auto& c : cases) {
    const auto parsed = target_of(c.value);
    ASSERT_FALSE(parsed.ok()) << c.value;
    EXPECT_EQ(parsed.error().message, c.reason);
  }
}

// A listener on any() hears every emitted target, and emitting any() reaches every listener. In
// between, label and kind both count: window("main") reaches any(), any_label("main") and
// window("main"), which are columns 0, 1 and 3, but not webview("main"). App has no label, so
// any_label never reaches it.
TEST(EventTarget, MatchingTable) {
  const EventTarget listeners[] = {
      EventTarget::any(),           EventTarget::any_label("main"),
      EventTarget::app(),           EventTarget::window("main"),
      EventTarget::webview("main"), EventTarget::webview_window("main"),
      EventTarget::window("other"),
  };
  // Per emitted target, which of the listeners above it reaches.
  struct Row {
    EventTarget emitted;
    // One entry per listener, in the order of the array above. The loop indexes it unchecked, so a
    // new listener needs a new entry in each row.
    std::vector<bool> reaches;
  } rows[] = {
      {EventTarget::any(), {true, true, true, true, true, true, true}},
      {EventTarget::any_label("main"), {true, true, false, true, true, true, false}},
      {EventTarget::app(), {true, false, true, false, false, false, false}},
      {EventTarget::window("main"), {true, true, false, true, false, false, false}},
      {EventTarget::webview("main"), {true, true, false, false, true, false, false}},
      {EventTarget::webview_window("main"), {true, true, false, false, false, true, false}},
      {EventTarget::window("other"), {true, false, false, false, false, false, true}},
  };
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < std::size(listeners); ++i) {
      EXPECT_EQ(target_matches(row.emitted, listeners[i]), row.reaches[i])
          << "row " << (&row - rows) << ", listener " << i;
    }
  }
}

// This rule differs from target_matches with window("main"): a webview_window listener of the same
// label is reached, while an any_label listener is not.
TEST(EventTarget, WindowEventsReachAnyAndTheWindowsOwnLabels) {
  EXPECT_TRUE(window_event_reaches("main", EventTarget::any()));
  EXPECT_TRUE(window_event_reaches("main", EventTarget::window("main")));
  EXPECT_TRUE(window_event_reaches("main", EventTarget::webview_window("main")));
  EXPECT_FALSE(window_event_reaches("main", EventTarget::webview("main")));
  EXPECT_FALSE(window_event_reaches("main", EventTarget::any_label("main")));
  EXPECT_FALSE(window_event_reaches("main", EventTarget::window("other")));
  EXPECT_FALSE(window_event_reaches("main", EventTarget::app()));
}

// Two live web views, "main" and "other", whose recorded scripts the tests read back. events_ is
// built from directory_, so directory_ has to stay declared before it.
class EmissionTest : public ::testing::Test {
 protected:
  EmissionTest() {
    main_ = directory_.add("main", "main");
    other_ = directory_.add("other", "other");
  }

  void listen(const std::string& webview, const std::string& event, EventTarget target,
              std::uint32_t id) {
    // Goes straight to the registry with an id the test picks, so no listen script is involved and
    // the label need not belong to a web view in the directory.
    events_.page_listeners().add(webview, event, {std::move(target), id});
  }

  plugin_api::fakes::FakeDirectory directory_;
  std::shared_ptr<plugin_api::fakes::FakeWebview> main_;
  std::shared_ptr<plugin_api::fakes::FakeWebview> other_;
  Events events_{directory_};
};

// A plain emit does not look at targets: the window, any and app listeners all get it. Each web
// view receives one script carrying all its ids for the event, so "main" gets {1, 2} in a single
// call, and id 4 stays out because its event differs.
TEST_F(EmissionTest, EmitReachesEveryListenerOfTheEvent) {
  listen("main", "e", EventTarget::window("main"), 1);
  listen("main", "e", EventTarget::any(), 2);
  listen("other", "e", EventTarget::app(), 3);
  listen("other", "unrelated", EventTarget::any(), 4);
  ASSERT_TRUE(events_.emit("e", json{{"x", 1}}).ok());
  EXPECT_EQ(main_->scripts(), std::vector<std::string>{delivery_script("e", R"({"x":1})", {1, 2})});
  EXPECT_EQ(other_->scripts(), std::vector<std::string>{delivery_script("e", R"({"x":1})", {3})});
}

// A page's payload goes out as the text of its value, written from the view as it stands.
TEST_F(EmissionTest, APagesPayloadIsWrittenFromItsView) {
  listen("main", "e", EventTarget::any(), 1);
  listen("main", "e", EventTarget::window("main"), 2);
  // The key "b" comes twice and out of order. The last value wins and keys are written sorted, so
  // 1e21 disappears and the text becomes "a" first, then "b":2, with the control character still
  // escaped.
  const auto payload = parse_page_json(R"({"b":1e21,"a":"\u001f","b":2})");
  ASSERT_TRUE(events_.emit("e", payload->value()).ok());
  ASSERT_TRUE(events_.emit_to(EventTarget::window("main"), "e", payload->value()).ok());
  // The refused name leaves no script behind, which is why exactly two are expected below.
  EXPECT_EQ(events_.emit("bad name", payload->value()).error().message, kInvalidEventName);
  const std::string text = R"({"a":"\u001f","b":2})";
  EXPECT_EQ(main_->scripts(), (std::vector<std::string>{delivery_script("e", text, {1, 2}),
                                                        delivery_script("e", text, {1, 2})}));
}

// The target decides the ids, not which web views are told. "other" listens for the event but
// matches neither target, so it still gets a script each time, with an empty id list. For
// window("main") the ids are 1 and 4, the window listener and the any() one.
TEST_F(EmissionTest, EmitToSelectsByTargetAndStillTellsListeningWebviews) {
  listen("main", "e", EventTarget::window("main"), 1);
  listen("main", "e", EventTarget::webview_window("main"), 2);
  listen("main", "e", EventTarget::webview("main"), 3);
  listen("main", "e", EventTarget::any(), 4);
  listen("other", "e", EventTarget::window("other"), 5);

  ASSERT_TRUE(events_.emit_to(EventTarget::any_label("main"), "e", nullptr).ok());
  ASSERT_TRUE(events_.emit_to(EventTarget::window("main"), "e", nullptr).ok());
  EXPECT_EQ(main_->scripts(), (std::vector<std::string>{delivery_script("e", "null", {1, 2, 3, 4}),
                                                        delivery_script("e", "null", {1, 4})}));
  EXPECT_EQ(other_->scripts(), (std::vector<std::string>{delivery_script("e", "null", {}),
                                                         delivery_script("e", "null", {})}));
}

TEST_F(EmissionTest, FilterAndListenerQueries) {
  listen("main", "shell://close-requested", EventTarget::webview_window("main"), 1);
  listen("main", "shell://close-requested", EventTarget::webview("main"), 2);
  // Passes id 1, a webview_window target, and rejects id 2, a webview target, although both carry
  // the label "main".
  const auto window_filter = [](const EventTarget& t) { return window_event_reaches("main", t); };
  ASSERT_TRUE(events_.emit_filter("shell://close-requested", nullptr, window_filter).ok());
  EXPECT_EQ(main_->scripts(),
            std::vector<std::string>{delivery_script("shell://close-requested", "null", {1})});

  EXPECT_TRUE(
      has_listener(events_.page_listeners(), "main", "shell://close-requested", window_filter));
  EXPECT_FALSE(
      has_listener(events_.page_listeners(), "other", "shell://close-requested", window_filter));
  EXPECT_FALSE(has_listener(events_.page_listeners(), "main", "shell://resize", window_filter));
  // Id 2 is still registered for the event after this, but the filter rejects it, so the lookup
  // finds nothing.
  events_.page_listeners().remove("shell://close-requested", 1);
  EXPECT_FALSE(
      has_listener(events_.page_listeners(), "main", "shell://close-requested", window_filter));
}

// Removal takes an event and an id but no web view, so id 7 goes from both. "main" then has no
// listener left for the event and gets no script at all, unlike a web view whose listeners merely
// fail to match.
TEST_F(EmissionTest, UnlistenRemovesTheIdFromEveryWebview) {
  listen("main", "e", EventTarget::any(), 7);
  listen("other", "e", EventTarget::any(), 7);
  listen("other", "e", EventTarget::any(), 8);
  events_.page_listeners().remove("e", 7);
  ASSERT_TRUE(events_.emit("e", nullptr).ok());
  EXPECT_TRUE(main_->scripts().empty());
  EXPECT_EQ(other_->scripts(), std::vector<std::string>{delivery_script("e", "null", {8})});
}

TEST_F(EmissionTest, FailuresAreReportedAfterTheOthersAreServed) {
  listen("main", "e", EventTarget::any(), 1);
  listen("other", "e", EventTarget::any(), 2);
  listen("closed", "e", EventTarget::any(), 3);  // no live web view: skipped
  // The web view stays in the directory but can no longer take scripts, so the emit fails, yet
  // "other" must still be served.
  main_->set_gone();
  const auto emitted = events_.emit("e", 1);
  EXPECT_FALSE(emitted.ok());
  EXPECT_EQ(other_->scripts().size(), 1u);

  EXPECT_EQ(events_.emit("bad name", 1).error().message, kInvalidEventName);
  // A lone FF byte is not UTF-8 and cannot be written as JSON. The result is a failure, and the
  // unchanged count below shows that "other" was sent nothing.
  EXPECT_FALSE(events_.emit("e", json("\xFF")).ok());
  EXPECT_EQ(other_->scripts().size(), 1u);
}

TEST(EventScripts, ListenAndDeliveryScriptsCarryTheirValues) {
  // The event name is escaped into a JavaScript string, while the target goes in as the JSON text
  // it already is. 4 is the key the listener is stored under, and 9 is its handlerId.
  const std::string listen = listen_script("a:b\"", 4, R"({"kind":"Any"})", 9);
  EXPECT_NE(listen.find(R"(const event = "a:b\"";)"), std::string::npos) << listen;
  EXPECT_NE(listen.find("Object.defineProperty(listeners[event], 4, {"), std::string::npos);
  EXPECT_NE(listen.find(R"(value: { target: {"kind":"Any"}, handlerId: 9 })"), std::string::npos);
  // The payload is inserted as JSON text, not as a quoted string. A page without the delivery
  // function ignores the script.
  EXPECT_EQ(delivery_script("e", "[1]", {3, 4}),
            "(function () { const deliver = window.__internal_unstable_listeners_function_id__; "
            "if (deliver) deliver({ event: \"e\", payload: [1] }, [3,4]); })();");
}

}  // namespace
}  // namespace capsule::host::bridge
