#pragma once

#include "platform/gtk/compat.hpp"
#include "platform/gtk/gobject.hpp"

namespace capsule::platform::gtk {

// The back and forward mouse buttons (8 and 9) become synthetic DOM mousedown
// and mouseup events (buttons 3 and 4) on the element under the pointer; a
// release the page did not cancel goes back or forward in its history.
// Without this WebKitGTK would hand the page a fake left click instead.
class MouseNavigation {
 public:
  explicit MouseNavigation(WebKitWebView* view);
  MouseNavigation(const MouseNavigation&) = delete;
  MouseNavigation& operator=(const MouseNavigation&) = delete;

 private:
  gboolean on_button(GtkWidget*, GdkEventButton* event);

  void dispatch(const GdkEventButton* event, bool press);

  WebKitWebView* view_;
  SignalConnections signals_;
  guint32 last_press_time_ = 0;
  guint last_button_ = 0;
  int click_count_ = 0;
};

}  // namespace capsule::platform::gtk
