#include "host/window/centering.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace capsule::host {
namespace {

using platform::LogicalPosition;
using platform::LogicalSize;
using platform::WindowFrame;

// The GTK window: the menu bar above the content, a window manager's borders and title bar.
constexpr WindowFrame kFramed{{2, 28 + 25}, {1, 20}};

struct Case {
  const char* name;
  CenteringRequest request;
  WindowFrame frame;
  LogicalSize size;
  std::optional<LogicalSize> minimum;
  LogicalPosition position;
};

void expect_placements(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    const auto placement = centred_placement(c->request, c->frame);
    EXPECT_EQ(placement.content_size, c->size) << c->name;
    EXPECT_EQ(placement.min_content_size, c->minimum) << c->name;
    ASSERT_TRUE(placement.content_position) << c->name;
    EXPECT_DOUBLE_EQ(placement.content_position->x, c->position.x) << c->name;
    EXPECT_DOUBLE_EQ(placement.content_position->y, c->position.y) << c->name;
  }
}

TEST(Centering, CentresTheContentAreaOfAWindowThatFits) {
  const LogicalSize size{1200, 800};
  const LogicalSize minimum{375, 600};
  const Case cases[] = {
      // The odd half of (875 - 800) / 2 is dropped: 37 + 25.
      {"visible frame below a menu bar",
       {size, minimum, {}, {}, {0, 25, 1440, 875}, 1},
       {},
       size,
       minimum,
       {120, 62}},
      {"a frame that fits changes nothing",
       {size, minimum, {}, {}, {0, 25, 1440, 875}, 1},
       kFramed,
       size,
       minimum,
       {120, 62}},
      {"scale factor 2 works in physical pixels",
       {size, minimum, {}, {}, {0, 25, 1440, 875}, 2},
       {},
       size,
       minimum,
       {120, 62.5}},
      {"offset work area", {size, {}, {}, {}, {100, 40, 1920, 1040}, 1}, {}, size, {}, {460, 160}},
      {"held to the minimum first",
       {{100, 100}, minimum, {}, {}, {0, 0, 1000, 1000}, 1},
       {},
       minimum,
       minimum,
       {312, 200}},
      {"held to the maximum",
       {size, {}, {{800, 600}}, {}, {0, 0, 1000, 1000}, 1},
       {},
       {800, 600},
       {},
       {100, 200}},
  };
  expect_placements(std::begin(cases), std::end(cases));
}

TEST(Centering, AWindowLargerThanTheWorkAreaIsFittedToItFrameIncluded) {
  const LogicalSize size{1200, 800};
  const LogicalSize minimum{375, 600};
  const Case cases[] = {
      // Fitted to 1023 wide at the left edge, where it would have started at -88.
      {"narrower than the window",
       {size, minimum, {}, {}, {0, 0, 1023, 900}, 1},
       {},
       {1023, 800},
       minimum,
       {0, 50}},
      {"the frame counts",
       {size, minimum, {}, {}, {0, 0, 1023, 900}, 1},
       kFramed,
       {1021, 800},
       minimum,
       {1, 50}},
      // 1440 x 900 at scale 2 is 720 x 450: the 600 minimum no longer fits and is lowered to
      // the 450 less the frame.
      {"a small screen at scale 2",
       {size, minimum, {}, {}, {0, 0, 720, 450}, 2},
       kFramed,
       {718, 397},
       {{375, 397}},
       {1, 20}},
      // Across, 1440 - (1436 + 3) leaves 1 physical pixel: its half is dropped, then the frame's
      // 1 before the corner comes.
      {"odd room at scale 2 keeps whole logical pixels, centred",
       {size, minimum, {}, {}, {0, 0, 720, 450}, 2},
       {{1.5, 52.5}, {0.5, 20}},
       {718, 397},
       {{375, 397}},
       {0.5, 20}},
      {"offset work area below a panel",
       {size, minimum, {}, {}, {0, 32, 1366, 736}, 1},
       kFramed,
       {1200, 683},
       {{375, 600}},
       {83, 52}},
      {"a minimum larger than the work area alone",
       {{300, 300}, minimum, {}, {}, {0, 0, 1000, 500}, 1},
       {},
       {375, 500},
       {{375, 500}},
       {312, 0}},
  };
  expect_placements(std::begin(cases), std::end(cases));
}

TEST(Centering, PreventOverflowShrinksTheSizeToTheWorkAreaLessTheMargin) {
  CenteringRequest request{{1200, 800},       {}, {}, config::PreventOverflow{true},
                           {0, 0, 1000, 700}, 1};
  auto placement = centred_placement(request, {});
  EXPECT_EQ(placement.content_size, (LogicalSize{1000, 700}));
  EXPECT_DOUBLE_EQ(placement.content_position->x, 0);
  EXPECT_DOUBLE_EQ(placement.content_position->y, 0);

  request.prevent_overflow = config::PreventOverflowMargin{100, 50};
  placement = centred_placement(request, {});
  EXPECT_EQ(placement.content_size, (LogicalSize{900, 650}));
  EXPECT_DOUBLE_EQ(placement.content_position->x, 50);
  EXPECT_DOUBLE_EQ(placement.content_position->y, 25);

  // Switched off, the window is only fitted to the work area.
  request.prevent_overflow = config::PreventOverflow{false};
  placement = centred_placement(request, {});
  EXPECT_EQ(placement.content_size, (LogicalSize{1000, 700}));
  EXPECT_DOUBLE_EQ(placement.content_position->x, 0);
}

}  // namespace
}  // namespace capsule::host
