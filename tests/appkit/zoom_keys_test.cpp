/*
 * Checks which key presses zoom_key takes as a zoom step, with one table row for each combination
 * of characters and modifiers.
 */
#include "platform/appkit/zoom_keys.hpp"

#include <gtest/gtest.h>

namespace capsule::platform::appkit {
namespace {

TEST(ZoomKeys, CommandWithPlusMinusOrZeroAsMacBrowsersHaveThem) {
  struct Case {
    const char* characters;
    bool command, option, control;
    // nullopt means the press is no zoom step. The rows with an empty string and with "==" pin
    // down that a lone matching character is needed, even with Command held.
    std::optional<ZoomStep> step;
  } cases[] = {
      {"=", true, false, false, ZoomStep::in},
      {"+", true, false, false, ZoomStep::in},
      {"-", true, false, false, ZoomStep::out},
      {"0", true, false, false, ZoomStep::actual_size},
      // Without Command, or with Option or Control besides, the keys are the page's.
      {"=", false, false, false, std::nullopt},
      {"-", true, true, false, std::nullopt},
      {"0", true, false, true, std::nullopt},
      {"9", true, false, false, std::nullopt},
      {"", true, false, false, std::nullopt},
      {"==", true, false, false, std::nullopt},
  };
  for (const Case& c : cases) {
    // A failure prints only the characters, which several rows share, so compare the expected step
    // too.
    EXPECT_EQ(zoom_key(c.characters, c.command, c.option, c.control), c.step) << c.characters;
  }
}

}  // namespace
}  // namespace capsule::platform::appkit
