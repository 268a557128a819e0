/*
 * Clears two environment variables, set or not, so that child processes inherit neither.
 */
#include "platform/gtk/remote_debugging.hpp"

#include <glib.h>

namespace capsule::platform::gtk {

void refuse_remote_debugging() {
  g_unsetenv("WEBKIT_INSPECTOR_SERVER");
  g_unsetenv("WEBKIT_INSPECTOR_HTTP_SERVER");
}

}  // namespace capsule::platform::gtk
