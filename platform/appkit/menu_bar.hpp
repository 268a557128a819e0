#pragma once

#include "platform/appkit/compat.hpp"
#include "platform/menu.hpp"

namespace capsule::platform::appkit {

// Makes `menu` the application's main menu. Role items send their standard selector to a nil
// target, so the responder chain carries them to the key window, its web view or the
// application; About goes to a target that holds the item's panel options, and custom items to
// one that calls their action. Menu items do not retain their targets: they are added to
// `targets`, which the application keeps. The Services item gets the submenu the system fills,
// and the window and help submenus are handed to the system. Main thread only.
void install_main_menu(const Menu& menu, NSMutableArray* targets);

// Whether `event` is the key of the main menu's Quit or Close Window, the user's ways out.
bool is_way_out_key(NSEvent* event);

}  // namespace capsule::platform::appkit
