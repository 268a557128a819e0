/*
 * Two overloads decide from the action and the moment's flags alone, keeping no state: true acts
 * along with the keydown, false waits for the page.
 */
#include "platform/gtk/reserved_keys.hpp"

namespace capsule::platform::gtk {

bool acts_before_the_page(LinuxAction action, const KeyMoment& moment) {
  switch (action) {
    case LinuxAction::quit:
    case LinuxAction::close_window:
      return true;
    case LinuxAction::toggle_fullscreen:
      // Entering full screen waits for the page; with full_screen already true, the same key does
      // not.
      return moment.full_screen;
    default:
      return false;
  }
}

bool acts_before_the_page(BrowserAction action, const KeyMoment& moment) {
  switch (action) {
    case BrowserAction::leave_full_screen:
      return moment.users_full_screen;
    case BrowserAction::reload:
    case BrowserAction::reload_bypassing_cache:
      return !moment.page_responds;
    case BrowserAction::zoom_in:
    case BrowserAction::zoom_out:
    case BrowserAction::actual_size:
    case BrowserAction::find:
    case BrowserAction::find_next:
    case BrowserAction::find_previous:
      return false;
  }
  // Reached only by a value outside the enumerators; with no default above, a compiler can warn of
  // an unhandled one.
  return false;
}

}  // namespace capsule::platform::gtk
