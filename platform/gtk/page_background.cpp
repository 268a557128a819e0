#include "platform/gtk/page_background.hpp"

#include <string>

#include "platform/gtk/gobject.hpp"
#include "platform/gtk/screen_style.hpp"

namespace capsule::platform::gtk {

namespace {

// The engine's canvas for a page in the dark scheme is rgb(30, 30, 30).
constexpr GdkRGBA kLight{1, 1, 1, 1};
constexpr GdkRGBA kDark{30.0 / 255, 30.0 / 255, 30.0 / 255, 1};

}  // namespace

void paint_page_background(GtkWindow* window, bool dark) {
  gtk_style_context_add_class(gtk_widget_get_style_context(GTK_WIDGET(window)),
                              "capsule-page-background");
  const GdkRGBA& colour = dark ? kDark : kLight;
  // The theme paints a window's background under its content on every redraw anyway, so the
  // page's colour there costs nothing; the menu bar, which has no background of its own, gets
  // the theme's.
  const GCharPtr css_colour(gdk_rgba_to_string(&colour));
  const std::string css = std::string("window.capsule-page-background { background-color: ") +
                          css_colour.get() +
                          "; } window.capsule-page-background menubar"
                          " { background-color: @theme_bg_color; }";
  static GtkCssProvider* const style = add_screen_style("");
  gtk_css_provider_load_from_data(style, css.c_str(), -1, nullptr);
  // Until the toolkit first draws, the X server fills a new window, and later each newly
  // exposed part of it, with the window's background pixel: black unless one is set.
  if (GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window))) {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gdk_window_set_background_rgba(gdk_window, &colour);
    G_GNUC_END_IGNORE_DEPRECATIONS
  }
}

}  // namespace capsule::platform::gtk
