#include "host/window/window_events.hpp"

#include <gtest/gtest.h>

namespace capsule::host::window_events {
namespace {

using nlohmann::json;

TEST(WindowEventPayloads, FieldNamesAndShapes) {
  EXPECT_EQ(size_payload({2400, 1600}), json::parse(R"({"width": 2400, "height": 1600})"));
  EXPECT_EQ(position_payload({-8, 30}), json::parse(R"({"x": -8, "y": 30})"));
  EXPECT_EQ(scale_change_payload(2, {2400, 1600}),
            json::parse(R"({"scaleFactor": 2.0, "size": {"width": 2400, "height": 1600}})"));
  EXPECT_EQ(theme_payload(platform::Theme::dark), "dark");
  EXPECT_EQ(theme_payload(platform::Theme::light), "light");
  EXPECT_EQ(created_payload("main").dump(), R"({"label":"main"})");
}

TEST(WindowEventPayloads, DragPhases) {
  using Phase = platform::DragEvent::Phase;
  const std::vector<std::string> paths = {"/tmp/a b.txt"};
  const auto enter = drag_message({Phase::enter, paths, 10, -3});
  EXPECT_EQ(enter.event, kDragEnter);
  EXPECT_EQ(enter.payload.dump(), R"({"paths":["/tmp/a b.txt"],"position":{"x":10,"y":-3}})");

  // Over carries no paths member at all, even when the platform had some.
  const auto over = drag_message({Phase::over, paths, 11, 4});
  EXPECT_EQ(over.event, kDragOver);
  EXPECT_EQ(over.payload.dump(), R"({"position":{"x":11,"y":4}})");

  const auto drop = drag_message({Phase::drop, {}, 12, 5});
  EXPECT_EQ(drop.event, kDragDrop);
  EXPECT_EQ(drop.payload.dump(), R"({"paths":[],"position":{"x":12,"y":5}})");

  const auto leave = drag_message({Phase::leave, {}, 0, 0});
  EXPECT_EQ(leave.event, kDragLeave);
  EXPECT_TRUE(leave.payload.is_null());
}

TEST(MoveTracker, ReportsOnlyCornersThatChangeAfterRounding) {
  MoveTracker tracker;
  EXPECT_EQ(tracker.moved(100, 50), (platform::PhysicalPosition{100, 50}));
  EXPECT_EQ(tracker.moved(100.4, 49.6), std::nullopt);
  EXPECT_EQ(tracker.moved(100, 50), std::nullopt);
  EXPECT_EQ(tracker.moved(100.5, 50), (platform::PhysicalPosition{101, 50}));
  EXPECT_EQ(tracker.moved(-20.5, 3e12), (platform::PhysicalPosition{-21, 2147483647}));
}

}  // namespace
}  // namespace capsule::host::window_events
