/*
 * Builds a provider and attaches it to the default screen at application priority, which overrides
 * the theme but yields to the user's own stylesheet.
 */
#include "platform/gtk/screen_style.hpp"

namespace capsule::platform::gtk {

GtkCssProvider* add_screen_style(const char* css) {
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, css, -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  return provider;
}

}  // namespace capsule::platform::gtk
