/*
 * Checks the arithmetic of centred_position, which limits the requested size, centres it in the
 * work area and returns the top left corner in logical units. The work is done in whole physical
 * pixels, so the scale factor decides where halves are lost.
 */
#include "host/window/centering.hpp"

#include <gtest/gtest.h>

namespace capsule::host {
namespace {

struct Case {
  const char* name;
  CenteringRequest request;
  platform::LogicalPosition expected;
};

TEST(Centering, CentresTheInnerSizeInTheWorkArea) {
  const platform::LogicalSize size{1200, 800};
  const platform::LogicalSize minimum{375, 600};
  // Halves are cut towards zero: (1023 - 1200) / 2 is -88.5 and gives -88, not -89. At scale 2 the
  // height gives (1750 - 1600) / 2 = 75, plus 50 is 125, and divided by 2 that is 62.5.
  const Case cases[] = {
      // The odd half of (875 - 800) / 2 is dropped: 37 + 25.
      {"visible frame below a menu bar", {size, minimum, {}, {}, {0, 25, 1440, 875}, 1}, {120, 62}},
      {"narrower than the window", {size, minimum, {}, {}, {0, 0, 1023, 900}, 1}, {-88, 50}},
      {"scale factor 2 works in physical pixels",
       {size, minimum, {}, {}, {0, 25, 1440, 875}, 2},
       {120, 62.5}},
      {"offset work area", {size, {}, {}, {}, {100, 40, 1920, 1040}, 1}, {460, 160}},
      {"clamped to the minimum first",
       {{100, 100}, minimum, {}, {}, {0, 0, 1000, 1000}, 1},
       {312, 200}},
      {"clamped to the maximum", {size, {}, {{800, 600}}, {}, {0, 0, 1000, 1000}, 1}, {100, 200}},
  };
  for (const Case& c : cases) {
    const auto position = centred_position(c.request);
    EXPECT_DOUBLE_EQ(position.x, c.expected.x) << c.name;
    EXPECT_DOUBLE_EQ(position.y, c.expected.y) << c.name;
  }
}

// With true the size shrinks to 1000 by 700 and fills the area. A margin of 100 by 50 leaves 900
// by 650, so 50 and 25 remain on each side. With false the size stays 1200 and x is negative.
TEST(Centering, PreventOverflowShrinksTheSizeToTheWorkAreaLessTheMargin) {
  CenteringRequest request{{1200, 800},       {}, {}, config::PreventOverflow{true},
                           {0, 0, 1000, 700}, 1};
  auto position = centred_position(request);
  EXPECT_DOUBLE_EQ(position.x, 0);
  EXPECT_DOUBLE_EQ(position.y, 0);

  request.prevent_overflow = config::PreventOverflowMargin{100, 50};
  position = centred_position(request);
  EXPECT_DOUBLE_EQ(position.x, 50);
  EXPECT_DOUBLE_EQ(position.y, 25);

  request.prevent_overflow = config::PreventOverflow{false};
  position = centred_position(request);
  EXPECT_DOUBLE_EQ(position.x, -100);
}

}  // namespace
}  // namespace capsule::host
