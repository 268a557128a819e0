#include "platform/gtk/font_warmup.hpp"

#include <memory>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/gtk/compat.hpp"
#include "platform/gtk/gobject.hpp"

namespace capsule::platform::gtk {

namespace {

struct Warmup {
  std::thread worker;
  GObjectRef<PangoFontMap> font_map;  // made by the worker; read only once it has ended

  // Also at exit, when no window was ever shown.
  ~Warmup() {
    if (worker.joinable()) worker.join();
  }
};

std::unique_ptr<Warmup> pending;
bool started = false;

// Runs on the worker: nothing here is shared with the main thread until the join.
GObjectRef<PangoFontMap> lay_out(const std::string& text, const std::string& font,
                                 double resolution, cairo_font_options_t* options) {
  auto font_map = GObjectRef<PangoFontMap>::adopt(pango_cairo_font_map_new());
  auto context = GObjectRef<PangoContext>::adopt(pango_font_map_create_context(font_map.get()));
  if (resolution > 0) pango_cairo_context_set_resolution(context.get(), resolution);
  if (options) {
    pango_cairo_context_set_font_options(context.get(), options);
    cairo_font_options_destroy(options);
  }
  auto layout = GObjectRef<PangoLayout>::adopt(pango_layout_new(context.get()));
  PangoFontDescription* description = pango_font_description_from_string(font.c_str());
  pango_layout_set_font_description(layout.get(), description);
  pango_font_description_free(description);
  pango_layout_set_text(layout.get(), text.c_str(), -1);
  pango_layout_get_pixel_size(layout.get(), nullptr, nullptr);
  return font_map;
}

}  // namespace

void warm_up_fonts(std::string text) {
  if (started) return;
  started = true;
  // The worker gets copies of everything the toolkit would give a widget's text.
  GdkScreen* screen = gdk_screen_get_default();
  gchar* font_name = nullptr;
  g_object_get(gtk_settings_get_default(), "gtk-font-name", &font_name, nullptr);
  GCharPtr font(font_name);
  const cairo_font_options_t* options = screen ? gdk_screen_get_font_options(screen) : nullptr;
  cairo_font_options_t* copy = options ? cairo_font_options_copy(options) : nullptr;
  auto warmup = std::make_unique<Warmup>();
  const double resolution = screen ? gdk_screen_get_resolution(screen) : -1.0;
  try {
    warmup->worker = std::thread(
        [target = warmup.get(), text = std::move(text), font = std::string(font ? font.get() : ""),
         resolution, copy] { target->font_map = lay_out(text, font, resolution, copy); });
  } catch (const std::system_error&) {
    // Only a head start is lost: the text is laid out on the main thread as usual.
    if (copy) cairo_font_options_destroy(copy);
    return;
  }
  pending = std::move(warmup);
}

void adopt_warm_fonts() {
  if (!pending) return;
  pending->worker.join();
  // The default takes a reference of its own.
  pango_cairo_font_map_set_default(PANGO_CAIRO_FONT_MAP(pending->font_map.get()));
  pending.reset();
}

}  // namespace capsule::platform::gtk
