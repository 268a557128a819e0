#pragma once

#include "platform/gtk/menu_conventions.hpp"

// Which keys a page may keep from the window: plain rules, with no toolkit in them.
namespace capsule::platform::gtk {

// What the keys a Linux user knows from web browsers do to a window's page.
enum class BrowserAction {
  reload,
  reload_bypassing_cache,
  leave_full_screen,  // only the full screen the user asked for; the page's own is the engine's
  zoom_in,
  zoom_out,
  actual_size,
  find,
  find_next,
  find_previous,
};

// What the window is in when a key comes.
struct KeyMoment {
  bool full_screen = false;
  bool users_full_screen = false;  // asked for with F11 or the menu, not by the page
  bool page_responds = true;       // its web process answers
};

// Whether the key of `action` is carried out at once, as the page is given the keydown, instead
// of only once the page has left it unhandled: so are the ways out, which no page, cancelling
// the key or hanging, may keep from the user. Quit and Close Window always; leaving full screen
// while in it; reloading a page whose process does not answer, which nothing else could end.
bool acts_before_the_page(LinuxAction action, const KeyMoment& moment);
bool acts_before_the_page(BrowserAction action, const KeyMoment& moment);

}  // namespace capsule::platform::gtk
