#pragma once

#include <filesystem>

#include "platform/gtk/compat.hpp"
#include "platform/gtk/gobject.hpp"
#include "platform/page_zoom.hpp"

namespace capsule::platform::gtk {

// One step of the browsers' zoom for the view's page (page_zoom.hpp), or back to its own size.
void change_zoom(WebKitWebView* view, ZoomStep step);

// A view's zoom level, kept between runs in `state_file` and put on the view at once; and
// Ctrl+wheel, which the page sees first as a wheel event of its own: one it does not cancel
// zooms a step for each notch, up in and down out.
class ZoomControl {
 public:
  ZoomControl(WebKitWebView* view, std::filesystem::path state_file);
  ZoomControl(const ZoomControl&) = delete;
  ZoomControl& operator=(const ZoomControl&) = delete;

 private:
  gboolean on_scroll(GtkWidget*, GdkEventScroll* event);
  void on_zoom_level(GObject*, GParamSpec*);

  WebKitWebView* view_;
  const std::filesystem::path state_file_;
  int kept_;  // the level in the file, in percent
  // What a smooth scroll has moved beyond its last whole notch.
  double unspent_notches_ = 0;
  SignalConnections signals_;
};

}  // namespace capsule::platform::gtk
