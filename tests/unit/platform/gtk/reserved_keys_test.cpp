/*
 * Checks which actions take a key before the web page sees it, and which leave it to the page
 * first. The answer depends on the action and on the moment: whether the window is full screen,
 * who made it so, and whether the page responds.
 */
#include "platform/gtk/reserved_keys.hpp"

#include <gtest/gtest.h>

namespace capsule::platform::gtk {
namespace {

constexpr KeyMoment kWindowed{};
// The user's own full screen sets both flags; the page's sets the first alone.
constexpr KeyMoment kUsersFullScreen{.full_screen = true, .users_full_screen = true};
constexpr KeyMoment kPagesFullScreen{.full_screen = true};
constexpr KeyMoment kHungPage{.page_responds = false};

// Quitting and closing work in all four moments, while editing and zooming keys go to the page
// even when it hangs.
TEST(ActsBeforeThePage, TheWaysOutWhateverThePageDoes) {
  for (const KeyMoment& moment : {kWindowed, kUsersFullScreen, kPagesFullScreen, kHungPage}) {
    EXPECT_TRUE(acts_before_the_page(LinuxAction::quit, moment));
    EXPECT_TRUE(acts_before_the_page(LinuxAction::close_window, moment));
    EXPECT_FALSE(acts_before_the_page(LinuxAction::copy, moment));
    EXPECT_FALSE(acts_before_the_page(LinuxAction::undo, moment));
    EXPECT_FALSE(acts_before_the_page(BrowserAction::zoom_in, moment));
  }
}

// In a plain window F11 goes to the page first, since it would enter full screen there. In either
// kind of full screen it acts at once.
TEST(ActsBeforeThePage, LeavingFullScreenButNotEnteringIt) {
  struct Case {
    KeyMoment moment;
    bool toggle;  // F11
    bool leave;   // Escape
  } cases[] = {
      {kWindowed, false, false},
      {kUsersFullScreen, true, true},
      // The engine leaves the page's own full screen on Escape itself.
      {kPagesFullScreen, true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(acts_before_the_page(LinuxAction::toggle_fullscreen, c.moment), c.toggle);
    EXPECT_EQ(acts_before_the_page(BrowserAction::leave_full_screen, c.moment), c.leave);
  }
}

// A responding page may use the reload keys itself; one that hangs could never pass them on, so
// they act directly.
TEST(ActsBeforeThePage, ReloadingOnlyAPageThatDoesNotAnswer) {
  for (const BrowserAction reload :
       {BrowserAction::reload, BrowserAction::reload_bypassing_cache}) {
    EXPECT_FALSE(acts_before_the_page(reload, kWindowed));
    EXPECT_TRUE(acts_before_the_page(reload, kHungPage));
  }
}

}  // namespace
}  // namespace capsule::platform::gtk
