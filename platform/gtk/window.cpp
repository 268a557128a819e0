#include <X11/Xatom.h>
#include <gdk/gdkx.h>

#include <cmath>
#include <utility>

#include "platform/gtk/font_warmup.hpp"
#include "platform/gtk/guard.hpp"
#include "platform/gtk/mnemonic.hpp"
#include "platform/gtk/window_native.hpp"

namespace capsule::platform {

namespace {
GdkPixbuf* default_icon = nullptr;
}  // namespace

Result<std::unique_ptr<Window>> Window::create(WindowOptions options) {
  return std::unique_ptr<Window>(new gtk::GtkWindowImpl(std::move(options)));
}

void Window::set_default_icon(const std::uint8_t* rgba, int width, int height) {
  if (default_icon) g_object_unref(default_icon);
  default_icon = gdk_pixbuf_new_from_data(rgba, GDK_COLORSPACE_RGB, TRUE, 8, width, height,
                                          width * 4, nullptr, nullptr);
  gtk_window_set_default_icon(default_icon);
}

}  // namespace capsule::platform

namespace capsule::platform::gtk {

namespace {

bool theme_is_dark() {
  GtkSettings* settings = gtk_settings_get_default();
  gboolean prefer_dark = FALSE;
  gchar* name = nullptr;
  g_object_get(settings, "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name", &name,
               nullptr);
  GCharPtr theme(name);
  if (prefer_dark) return true;
  if (!theme) return false;
  return g_str_has_suffix(theme.get(), "-dark") || g_str_has_suffix(theme.get(), "-Dark");
}

// The frame's top-left corner in device pixels. GDK gives it in logical units, whole multiples
// of the scale factor, so at scale 2 an odd corner came out a pixel off and a one-pixel move
// not at all. The X server has it exactly: the client's corner less the frame's left and top
// extents, which is how GDK finds it before dividing.
std::optional<std::pair<int, int>> x11_frame_corner(GdkWindow* native) {
  if (!GDK_IS_X11_WINDOW(native)) return std::nullopt;
  GdkDisplay* gdk_display = gdk_window_get_display(native);
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display);
  const ::Window client = GDK_WINDOW_XID(native);
  const ::Window root = GDK_WINDOW_XID(gdk_screen_get_root_window(gdk_window_get_screen(native)));
  gdk_x11_display_error_trap_push(gdk_display);
  int x = 0;
  int y = 0;
  ::Window child = 0;
  const bool placed = XTranslateCoordinates(display, client, root, 0, 0, &x, &y, &child);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  const Atom extents = gdk_x11_get_xatom_by_name_for_display(gdk_display, "_NET_FRAME_EXTENTS");
  if (placed && XGetWindowProperty(display, client, extents, 0, 4, False, XA_CARDINAL, &type,
                                   &format, &count, &remaining, &data) == Success) {
    if (type == XA_CARDINAL && format == 32 && count == 4) {
      // Left, right, top, bottom; 32-bit items arrive as longs.
      const auto* sides = reinterpret_cast<const long*>(data);
      x -= static_cast<int>(sides[0]);
      y -= static_cast<int>(sides[2]);
    }
  }
  if (data) XFree(data);
  if (gdk_x11_display_error_trap_pop(gdk_display) != 0 || !placed) return std::nullopt;
  return std::pair{x, y};
}

}  // namespace

GtkWindowImpl::GtkWindowImpl(WindowOptions options) : options_(std::move(options)) {
  window_ = GTK_WINDOW(g_object_ref(gtk_window_new(GTK_WINDOW_TOPLEVEL)));
  gtk_window_set_title(window_, options_.title.c_str());
  gtk_window_set_resizable(window_, options_.resizable);
  gtk_window_set_decorated(window_, options_.decorations);
  gtk_window_set_keep_above(window_, options_.always_on_top);
  gtk_window_set_skip_taskbar_hint(window_, options_.skip_taskbar);

  box_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_container_add(GTK_CONTAINER(window_), box_);
  if (options_.content_position) {
    // Static gravity places the client area's corner, not the frame's, at the position.
    gtk_window_set_gravity(window_, GDK_GRAVITY_STATIC);
    gtk_window_move(window_, static_cast<int>(std::lround(options_.content_position->x)),
                    static_cast<int>(std::lround(options_.content_position->y)));
  }
  if (options_.maximized) gtk_window_maximize(window_);
  if (options_.fullscreen) gtk_window_fullscreen(window_);
  connect_signals();
  if (options_.menu_bar) {
    // The menu titles' fonts load on a worker while the rest of the window is set up.
    std::string titles;
    for (const MenuBarMenu& menu : *options_.menu_bar) titles += menu.title + ' ';
    warm_up_fonts(std::move(titles));
  }
}

GtkWindowImpl::~GtkWindowImpl() {
  // A destroyed widget has already dropped its handlers.
  for (auto [instance, id] : handlers_) {
    if (g_signal_handler_is_connected(instance, id)) g_signal_handler_disconnect(instance, id);
  }
  if (!destroyed_) gtk_widget_destroy(GTK_WIDGET(window_));
  if (content_) g_object_unref(content_);
  if (accelerators_) g_object_unref(accelerators_);
  g_object_unref(window_);
}

void GtkWindowImpl::connect_signals() {
  auto connect = [&](gpointer instance, const char* signal, GCallback callback) {
    handlers_.emplace_back(instance, g_signal_connect(instance, signal, callback, this));
  };
  connect(window_, "delete-event", G_CALLBACK(on_delete));
  connect(window_, "destroy", G_CALLBACK(on_destroy));
  connect(window_, "configure-event", G_CALLBACK(on_configure));
  connect(window_, "key-press-event", G_CALLBACK(on_key_press));
  connect(window_, "window-state-event", G_CALLBACK(on_window_state));
  connect(window_, "notify::is-active", G_CALLBACK(on_is_active));
  connect(window_, "notify::scale-factor", G_CALLBACK(on_scale_factor));
  GtkSettings* settings = gtk_settings_get_default();
  connect(settings, "notify::gtk-theme-name", G_CALLBACK(on_theme_setting));
  connect(settings, "notify::gtk-application-prefer-dark-theme", G_CALLBACK(on_theme_setting));
  last_dark_ = theme_is_dark();
}

GtkWidget* GtkWindowImpl::build_menu_bar(const MenuBar& menu_bar) {
  GtkWidget* bar = gtk_menu_bar_new();
  for (const MenuBarMenu& menu : menu_bar) {
    gtk_menu_shell_append(GTK_MENU_SHELL(bar),
                          gtk_menu_item_new_with_mnemonic(underscore_mnemonic(menu.title).c_str()));
  }
  gtk_box_pack_start(GTK_BOX(box_), bar, FALSE, FALSE, 0);
  gtk_box_reorder_child(GTK_BOX(box_), bar, 0);
  return bar;
}

void GtkWindowImpl::fill_menus(GtkWidget* bar, const MenuBar& menu_bar) {
  accelerators_ = gtk_accel_group_new();
  gtk_window_add_accel_group(window_, accelerators_);
  GList* titles = gtk_container_get_children(GTK_CONTAINER(bar));
  GList* title = titles;
  for (const MenuBarMenu& menu : menu_bar) {
    GtkWidget* submenu = gtk_menu_new();
    gtk_menu_set_accel_group(GTK_MENU(submenu), accelerators_);
    for (const MenuEntry& entry : menu.entries) {
      if (entry.separator) {
        gtk_menu_shell_append(GTK_MENU_SHELL(submenu), gtk_separator_menu_item_new());
        continue;
      }
      GtkWidget* item = gtk_menu_item_new_with_mnemonic(underscore_mnemonic(entry.label).c_str());
      if (entry.accelerator) {
        const Accelerator& a = *entry.accelerator;
        const guint key = gdk_keyval_from_name(a.key.c_str());
        const auto modifiers = static_cast<GdkModifierType>(
            (a.control ? GDK_CONTROL_MASK : 0) | (a.shift ? GDK_SHIFT_MASK : 0) |
            (a.alt ? GDK_MOD1_MASK : 0) | (a.super ? GDK_SUPER_MASK : 0));
        if (key != GDK_KEY_VoidSymbol) {
          gtk_widget_add_accelerator(item, "activate", accelerators_, key, modifiers,
                                     GTK_ACCEL_VISIBLE);
        }
      }
      if (entry.on_activate) {
        auto& action =
            menu_actions_.emplace_back(std::make_unique<std::function<void()>>(entry.on_activate));
        g_signal_connect(item, "activate", G_CALLBACK(on_menu_item), action.get());
      }
      gtk_menu_shell_append(GTK_MENU_SHELL(submenu), item);
    }
    gtk_widget_show_all(submenu);
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(title->data), submenu);
    title = title->next;
  }
  g_list_free(titles);
}

void GtkWindowImpl::adopt_content(GtkWidget* web_view) {
  content_ = GTK_WIDGET(g_object_ref(web_view));
  gtk_box_pack_start(GTK_BOX(box_), web_view, TRUE, TRUE, 0);
  if (options_.min_content_size) {
    gtk_widget_set_size_request(web_view,
                                static_cast<int>(std::lround(options_.min_content_size->width)),
                                static_cast<int>(std::lround(options_.min_content_size->height)));
  }
  handlers_.emplace_back(
      web_view, g_signal_connect(web_view, "size-allocate", G_CALLBACK(on_content_allocate), this));
  gtk_widget_show(web_view);
}

void GtkWindowImpl::set_title(const std::string& title) {
  gtk_window_set_title(window_, title.c_str());
}

std::string GtkWindowImpl::title() const {
  const char* title = gtk_window_get_title(window_);
  return title ? title : "";
}

GtkWidget* GtkWindowImpl::add_menu_bar_and_size() {
  GtkWidget* bar = nullptr;
  int menu_bar_height = 0;
  if (options_.menu_bar) {
    adopt_warm_fonts();
    bar = build_menu_bar(*options_.menu_bar);
    // A hidden menu bar measures 0 px.
    gtk_widget_show_all(bar);
    gtk_widget_get_preferred_height(bar, nullptr, &menu_bar_height);
  }
  const auto size = options_.content_size;
  gtk_window_set_default_size(window_, static_cast<int>(std::lround(size.width)),
                              static_cast<int>(std::lround(size.height)) + menu_bar_height);
  if (options_.max_content_size) {
    GdkGeometry hints{};
    hints.max_width = static_cast<int>(std::lround(options_.max_content_size->width));
    hints.max_height =
        static_cast<int>(std::lround(options_.max_content_size->height)) + menu_bar_height;
    gtk_window_set_geometry_hints(window_, nullptr, &hints, GDK_HINT_MAX_SIZE);
  }
  return bar;
}

void GtkWindowImpl::show_and_focus() {
  // The menu bar is built and measured only at the first show, when the fonts its titles
  // need have had the window's set-up to load on a worker. The menus behind its titles are
  // not seen yet: they are filled once the window is on its way to the screen, before any
  // input can reach their shortcuts.
  GtkWidget* bar = nullptr;
  if (!shown_) {
    shown_ = true;
    bar = add_menu_bar_and_size();
  }
  gtk_widget_show_all(GTK_WIDGET(window_));
  if (bar) {
    gdk_display_flush(gtk_widget_get_display(GTK_WIDGET(window_)));
    fill_menus(bar, *options_.menu_bar);
  }
  GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window_));
  if (native && GDK_IS_X11_WINDOW(native)) {
    gtk_window_present_with_time(window_, gdk_x11_get_server_time(native));
  } else {
    gtk_window_present(window_);
  }
  if (content_) gtk_widget_grab_focus(content_);
}

void GtkWindowImpl::request_close() { gtk_window_close(window_); }

void GtkWindowImpl::close() {
  if (!destroyed_) gtk_widget_destroy(GTK_WIDGET(window_));
}

void GtkWindowImpl::minimize() { gtk_window_iconify(window_); }

void GtkWindowImpl::toggle_maximized() {
  if (gtk_window_is_maximized(window_)) {
    gtk_window_unmaximize(window_);
  } else {
    gtk_window_maximize(window_);
  }
}

void GtkWindowImpl::toggle_fullscreen() {
  if (fullscreen_) {
    gtk_window_unfullscreen(window_);
  } else {
    gtk_window_fullscreen(window_);
  }
}

void GtkWindowImpl::show_about_dialog(const AboutInfo& about) {
  auto text = [](const std::optional<std::string>& value) {
    return value ? value->c_str() : nullptr;
  };
  gtk_show_about_dialog(window_, "program-name", about.name.c_str(), "version", text(about.version),
                        "copyright", text(about.copyright), "comments", text(about.comments),
                        "website", text(about.website), nullptr);
}

PhysicalSize GtkWindowImpl::inner_size() const {
  if (!content_) return {};
  const int scale = gtk_widget_get_scale_factor(content_);
  return PhysicalSize{
      static_cast<std::uint32_t>(gtk_widget_get_allocated_width(content_) * scale),
      static_cast<std::uint32_t>(gtk_widget_get_allocated_height(content_) * scale)};
}

double GtkWindowImpl::scale_factor() const {
  return gtk_widget_get_scale_factor(GTK_WIDGET(window_));
}

void GtkWindowImpl::report_resize(GtkAllocation* allocation) {
  const int scale = gtk_widget_get_scale_factor(content_);
  const PhysicalSize size{static_cast<std::uint32_t>(allocation->width * scale),
                          static_cast<std::uint32_t>(allocation->height * scale)};
  if (last_size_ == size) return;
  last_size_ = size;
  if (options_.events.resized) options_.events.resized(size);
}

void GtkWindowImpl::report_move() {
  GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window_));
  if (!native || !options_.events.moved) return;
  if (const auto corner = x11_frame_corner(native)) {
    options_.events.moved(corner->first, corner->second);
    return;
  }
  GdkRectangle frame;
  gdk_window_get_frame_extents(native, &frame);
  const double scale = gtk_widget_get_scale_factor(GTK_WIDGET(window_));
  options_.events.moved(frame.x * scale, frame.y * scale);
}

void GtkWindowImpl::report_theme() {
  const bool dark = theme_is_dark();
  if (last_dark_ == dark) return;
  last_dark_ = dark;
  if (options_.events.theme_changed)
    options_.events.theme_changed(dark ? Theme::dark : Theme::light);
}

gboolean GtkWindowImpl::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
  return guarded([&]() -> gboolean {
    auto& events = static_cast<GtkWindowImpl*>(self)->options_.events;
    return events.close_requested && events.close_requested() ? TRUE : FALSE;
  });
}

void GtkWindowImpl::on_destroy(GtkWidget*, gpointer self) {
  guarded([&] {
    auto* window = static_cast<GtkWindowImpl*>(self);
    window->destroyed_ = true;
    if (window->options_.events.destroyed) window->options_.events.destroyed();
  });
}

gboolean GtkWindowImpl::on_configure(GtkWidget*, GdkEvent*, gpointer self) {
  guarded([&] { static_cast<GtkWindowImpl*>(self)->report_move(); });
  return FALSE;
}

gboolean GtkWindowImpl::on_key_press(GtkWidget* widget, GdkEventKey* event, gpointer) {
  // GTK runs accelerators before the focused widget; the page must see its keys
  // first, as it would on macOS. Keys the page leaves unhandled come back here
  // from the web view and then reach the menu accelerators.
  GtkWindow* window = GTK_WINDOW(widget);
  GtkWidget* focus = gtk_window_get_focus(window);
  if (!focus || !WEBKIT_IS_WEB_VIEW(focus)) return FALSE;
  if (!gtk_window_propagate_key_event(window, event)) gtk_window_activate_key(window, event);
  return TRUE;
}

gboolean GtkWindowImpl::on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self) {
  static_cast<GtkWindowImpl*>(self)->fullscreen_ =
      (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  return FALSE;
}

void GtkWindowImpl::on_is_active(GObject*, GParamSpec*, gpointer self) {
  guarded([&] {
    auto* window = static_cast<GtkWindowImpl*>(self);
    if (window->options_.events.focus_changed) {
      window->options_.events.focus_changed(gtk_window_is_active(window->window_));
    }
  });
}

void GtkWindowImpl::on_scale_factor(GObject*, GParamSpec*, gpointer self) {
  guarded([&] {
    auto* window = static_cast<GtkWindowImpl*>(self);
    if (window->options_.events.scale_changed) {
      window->options_.events.scale_changed(window->scale_factor(), window->inner_size());
    }
  });
}

void GtkWindowImpl::on_theme_setting(GObject*, GParamSpec*, gpointer self) {
  guarded([&] { static_cast<GtkWindowImpl*>(self)->report_theme(); });
}

void GtkWindowImpl::on_content_allocate(GtkWidget*, GtkAllocation* allocation, gpointer self) {
  guarded([&] { static_cast<GtkWindowImpl*>(self)->report_resize(allocation); });
}

void GtkWindowImpl::on_menu_item(GtkMenuItem*, gpointer action) {
  guarded([&] { (*static_cast<std::function<void()>*>(action))(); });
}

}  // namespace capsule::platform::gtk
