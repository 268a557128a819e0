/*
 * Runs one GTK toplevel and turns its signals into the callbacks held in options.events. The
 * constructor sets the window up and connects the handlers; the first show adds the menu bar and
 * settles the size, since the bar's height is part of it. A close asked for by the user passes the
 * page, then the close_requested callback, before the widget is destroyed, while Window::close
 * destroys it directly. Key presses are offered to the find bar, then to a router that is told
 * whether the key's action goes ahead of the page. Options hold logical units; sizes and positions
 * reported outwards are device pixels.
 */
#include <gdk/gdkwayland.h>
#include <gdk/gdkx.h>

#include <cmath>
#include <utility>

#include "platform/gtk/application_native.hpp"
#include "platform/gtk/font_warmup.hpp"
#include "platform/gtk/main_thread.hpp"
#include "platform/gtk/page_background.hpp"
#include "platform/gtk/window_native.hpp"
#include "platform/gtk/x11_frame.hpp"
#include "platform/gtk/zoom_control.hpp"

namespace capsule::platform {

namespace {

// The prefer-dark setting wins over the theme's name. Without it the name's ending decides, and a
// missing name counts as light.
bool theme_is_dark() {
  GtkSettings* settings = gtk_settings_get_default();
  gboolean prefer_dark = FALSE;
  gchar* name = nullptr;
  g_object_get(settings, "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name", &name,
               nullptr);
  // g_object_get hands out a copy that the caller must free, so it gets an owner before the first
  // return.
  gtk::GCharPtr theme(name);
  if (prefer_dark) return true;
  if (!theme) return false;
  return g_str_has_suffix(theme.get(), "-dark") || g_str_has_suffix(theme.get(), "-Dark");
}

// Halves go away from zero: 100.5 gives 101 and -0.5 gives -1.
int rounded(double value) { return static_cast<int>(std::lround(value)); }

// The plain function that BrowserKeys is given. `window` is the Native that the constructor passes
// as `this`, and FALSE reports that there was nothing to do.
gboolean carry_out_browser_action(gtk::BrowserAction action, gpointer window) {
  return static_cast<Window::Native*>(window)->carry_out(action) ? TRUE : FALSE;
}

}  // namespace

Result<std::unique_ptr<Window>> Window::create(Application& application, WindowOptions options) {
  // Checked before Native is built, because its constructor already calls GTK.
  gtk::require_main_thread();
  return std::unique_ptr<Window>(
      new Window(std::make_unique<Native>(*application.native_, std::move(options))));
}

Window::Window(std::unique_ptr<Native> native) : native_(std::move(native)) {}

// native_ is destroyed after this body, so the check comes before Native's destructor touches GTK.
Window::~Window() { gtk::require_main_thread(); }

void Window::set_title(const std::string& title) {
  gtk::require_main_thread();
  gtk_window_set_title(native_->window.get(), title.c_str());
}

void Window::show_and_focus() {
  gtk::require_main_thread();
  native_->show_and_focus();
}

void Window::close() {
  gtk::require_main_thread();
  // Asks neither the page nor close_requested. on_destroy sets the flag, so a second call does
  // nothing.
  if (!native_->destroyed) gtk_widget_destroy(GTK_WIDGET(native_->window.get()));
}

Window::Native::Native(Application::Native& owner, WindowOptions window_options)
    : application(owner), options(std::move(window_options)) {
  // GTK holds its own reference to a toplevel and drops it on destroy. The one kept here leaves
  // `window` usable after that, until Native goes.
  window = gtk::GObjectRef<GtkWindow>::retain(GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL)));
  GtkWindow* toplevel = window.get();
  gtk_window_set_title(toplevel, options.title.c_str());
  gtk_window_set_resizable(toplevel, options.resizable);
  gtk_window_set_decorated(toplevel, options.decorations);
  gtk_window_set_keep_above(toplevel, options.always_on_top);
  gtk_window_set_skip_taskbar_hint(toplevel, options.skip_taskbar);

  // Stored before the theme handlers are connected, so that report_theme compares with what was
  // painted and stays silent when nothing changed.
  last_dark = theme_is_dark();
  gtk::paint_page_background(toplevel, last_dark);
  box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_container_add(GTK_CONTAINER(toplevel), box);
  if (options.content_position) move_to(*options.content_position);
  // Before the window is shown, this and the full screen request below are remembered by GTK and
  // applied when it appears.
  if (options.maximized) gtk_window_maximize(toplevel);
  // user_fullscreen stays false here, so carry_out does not take Escape to leave a full screen
  // that came from the options.
  if (options.fullscreen) gtk_window_fullscreen(toplevel);

  browser_keys.emplace(toplevel, carry_out_browser_action, this);
  signals.connect<&Native::on_delete>(toplevel, "delete-event", this);
  signals.connect<&Native::on_destroy>(toplevel, "destroy", this);
  signals.connect<&Native::on_configure>(toplevel, "configure-event", this);
  // GDK delivers these two kinds of event only when the mask asks for them, and the two handlers
  // below depend on it. So does gdk_x11_get_server_time in bring_to_front, which waits for a
  // property event on this window.
  gtk_widget_add_events(GTK_WIDGET(toplevel),
                        GDK_PROPERTY_CHANGE_MASK | GDK_VISIBILITY_NOTIFY_MASK);
  signals.connect<&Native::on_property>(toplevel, "property-notify-event", this);
  signals.connect<&Native::on_visibility>(toplevel, "visibility-notify-event", this);
  signals.connect<&Native::on_key_press>(toplevel, "key-press-event", this);
  signals.connect<&Native::on_window_state>(toplevel, "window-state-event", this);
  signals.connect<&Native::on_is_active>(toplevel, "notify::is-active", this);
  signals.connect<&Native::on_scale_factor>(toplevel, "notify::scale-factor", this);
  // The settings object is shared and outlives the window, so the destructor has to cut these
  // connections.
  GtkSettings* settings = gtk_settings_get_default();
  signals.connect<&Native::on_theme_setting>(settings, "notify::gtk-theme-name", this);
  signals.connect<&Native::on_theme_setting>(settings, "notify::gtk-application-prefer-dark-theme",
                                             this);
  signals.connect<&Native::on_realize>(toplevel, "realize", this);

  // Without submenus menu_bar stays empty and menu_bar_height stays 0, so the size sums below hold
  // for both cases.
  if (!application.menu.submenus.empty()) {
    menu_bar.emplace(application.menu, *this);
    // The menu titles' fonts load on a worker while the rest of the window is set up.
    gtk::warm_up_fonts(menu_bar->title_text());
  }
  // Joins the list as the last step, once the window is set up; the destructor takes the same
  // pointer out.
  application.windows.push_back(this);
}

Window::Native::~Native() {
  std::erase(application.windows, this);
  // Disconnected before the widget is destroyed: otherwise on_destroy would run, and call
  // options.events.destroyed, while this object is being torn down.
  signals.disconnect_all();
  if (!destroyed) gtk_widget_destroy(GTK_WIDGET(window.get()));
}

void Window::Native::show_and_focus() {
  GtkWindow* toplevel = window.get();
  // The menu bar is built and measured only at the first show, when the fonts its titles
  // need have had the window's set-up to load on a worker.
  const bool first = !shown;
  shown = true;
  // `first` stands on the left so that a later show never reaches the call, which would pack a
  // second bar.
  const bool bar = first && add_menu_bar_and_size();
  gtk_widget_show_all(GTK_WIDGET(toplevel));
  if (bar) {
    // Sends the queued show requests to the display server now, so that the window need not wait
    // for the menus to be filled.
    gdk_display_flush(gtk_widget_get_display(GTK_WIDGET(toplevel)));
    menu_bar->fill_menus(toplevel);
  }
  bring_to_front({});
}

void Window::Native::bring_to_front(const std::string& startup_id) {
  GtkWindow* toplevel = window.get();
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(toplevel));
  if (!startup_id.empty()) {
    // The launch's id tells the desktop that this window answers it, so it may take the
    // focus; GDK on Wayland activates with the display's token.
    gtk_window_set_startup_id(toplevel, startup_id.c_str());
    if (GDK_IS_WAYLAND_DISPLAY(display)) {
      gdk_wayland_display_set_startup_notification_id(display, startup_id.c_str());
    }
  }
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(toplevel));
  // There is no GdkWindow until the toplevel is realized; the plain present then serves, as it
  // does on Wayland.
  if (gdk_window && GDK_IS_X11_WINDOW(gdk_window)) {
    // X11 window managers may refuse the focus to a request with an old or missing time, so the
    // server is asked for a fresh one.
    gtk_window_present_with_time(toplevel, gdk_x11_get_server_time(gdk_window));
  } else {
    gtk_window_present(toplevel);
  }
  if (content) gtk_widget_grab_focus(content.get());
}

// GTK answers this with a delete event to the window, so it reaches on_delete as the close button
// does.
void Window::Native::request_close() { gtk_window_close(window.get()); }

void Window::Native::ask_page_to_leave(std::function<void(bool leave)> answered) {
  if (page) {
    page->ask_to_leave(std::move(answered));
  } else {
    answered(true);
  }
}

void Window::Native::close_unless_kept() {
  // The page may answer late, when the window has already been destroyed some other way.
  if (destroyed) return;
  // True from the callback keeps the window. With no callback set, it closes.
  if (options.events.close_requested && options.events.close_requested()) return;
  gtk_widget_destroy(GTK_WIDGET(window.get()));
}

WebKitWebView* Window::Native::web_view() const {
  // Null until adopt_content has run, so carry_out and reserves both allow for a window without a
  // page.
  return content && WEBKIT_IS_WEB_VIEW(content.get()) ? WEBKIT_WEB_VIEW(content.get()) : nullptr;
}

void Window::Native::iconify() { gtk_window_iconify(window.get()); }

void Window::Native::toggle_maximized() {
  if (gtk_window_is_maximized(window.get())) {
    gtk_window_unmaximize(window.get());
  } else {
    gtk_window_maximize(window.get());
  }
}

void Window::Native::toggle_fullscreen() {
  // This flag follows the window manager's report in on_window_state, not the request, so a
  // request that was refused leaves it unchanged.
  if (fullscreen) {
    gtk_window_unfullscreen(window.get());
  } else {
    // Marked at the request, because the state event that follows does not say who asked.
    user_fullscreen = true;
    gtk_window_fullscreen(window.get());
  }
}

bool Window::Native::carry_out(gtk::BrowserAction action) {
  // Handled ahead of the view check, since leaving full screen needs no page.
  if (action == gtk::BrowserAction::leave_full_screen) {
    if (!fullscreen || !user_fullscreen) return false;
    gtk_window_unfullscreen(window.get());
    return true;
  }
  WebKitWebView* view = web_view();
  if (!view) return false;
  switch (action) {
    case gtk::BrowserAction::reload:
    case gtk::BrowserAction::reload_bypassing_cache:
      // A process that does not answer would never take the reload: it is ended, and the page
      // loads again in a new one.
      if (!webkit_web_view_get_is_web_process_responsive(view)) {
        webkit_web_view_terminate_web_process(view);
      }
      if (action == gtk::BrowserAction::reload) {
        webkit_web_view_reload(view);
      } else {
        webkit_web_view_reload_bypass_cache(view);
      }
      return true;
    case gtk::BrowserAction::zoom_in:
      gtk::change_zoom(view, ZoomStep::in);
      return true;
    case gtk::BrowserAction::zoom_out:
      gtk::change_zoom(view, ZoomStep::out);
      return true;
    case gtk::BrowserAction::actual_size:
      gtk::change_zoom(view, ZoomStep::actual_size);
      return true;
    case gtk::BrowserAction::find:
      // adopt_content creates the find bar along with the content, so a view found above means
      // that there is one.
      find_bar->open();
      return true;
    case gtk::BrowserAction::find_next:
      find_bar->find_next();
      return true;
    case gtk::BrowserAction::find_previous:
      find_bar->find_previous();
      return true;
    // Taken care of before the switch, so this case is not reached.
    case gtk::BrowserAction::leave_full_screen:
      break;
  }
  return false;
}

bool Window::Native::reserves(const GdkEventKey& event) const {
  WebKitWebView* view = web_view();
  // toggle_fullscreen sets user_fullscreen before the window manager has acted, so it counts only
  // together with `fullscreen`. With no view there is no process to wait for, and the page counts
  // as responding.
  const gtk::KeyMoment moment{
      .full_screen = fullscreen,
      .users_full_screen = fullscreen && user_fullscreen,
      .page_responds = !view || webkit_web_view_get_is_web_process_responsive(view)};
  // The menu's binding is looked up first and settles the matter; the browser keys are tried only
  // for a key that the menu does not know.
  if (const auto action = menu_bar ? menu_bar->action_of_key(event) : std::nullopt) {
    return gtk::acts_before_the_page(*action, moment);
  }
  if (const auto action = gtk::browser_action_of_key(event)) {
    return gtk::acts_before_the_page(*action, moment);
  }
  return false;
}

gboolean Window::Native::take_way_out_key(GdkEventKey* event) {
  const auto action = menu_bar ? menu_bar->action_of_key(*event) : std::nullopt;
  // An empty optional differs from both values, so a window without a menu bar, or a key without
  // an action, gives FALSE.
  if (action != gtk::LinuxAction::quit && action != gtk::LinuxAction::close_window) return FALSE;
  // Activates the key on the main window, not on the dialog that received it, so the window's own
  // menu item acts.
  return gtk_window_activate_key(window.get(), event);
}

void Window::Native::adopt_content(GtkWidget* web_view, GtkWidget* over_top_edge,
                                   gtk::WindowPage& view_page) {
  content = gtk::GObjectRef<GtkWidget>::retain(web_view);
  page = &view_page;
  GtkWidget* overlay = gtk_overlay_new();
  gtk_container_add(GTK_CONTAINER(overlay), web_view);
  gtk_overlay_add_overlay(GTK_OVERLAY(overlay), over_top_edge);
  gtk_overlay_set_overlay_pass_through(GTK_OVERLAY(overlay), over_top_edge, TRUE);
  find_bar.emplace(WEBKIT_WEB_VIEW(web_view));
  gtk_overlay_add_overlay(GTK_OVERLAY(overlay), find_bar->widget());
  // Expands and fills, so the content gets the height that the menu bar leaves.
  gtk_box_pack_start(GTK_BOX(box), overlay, TRUE, TRUE, 0);
  gtk_widget_show(overlay);
  // The minimum is set on the view itself, so GTK adds the menu bar's height to the window's
  // minimum. The maximum in add_menu_bar_and_size is set on the window and has to add it by hand.
  if (options.min_content_size) {
    gtk_widget_set_size_request(web_view, rounded(options.min_content_size->width),
                                rounded(options.min_content_size->height));
  }
  signals.connect<&Native::on_content_allocate>(web_view, "size-allocate", this);
  gtk_widget_show(web_view);
}

bool Window::Native::add_menu_bar_and_size() {
  if (menu_bar) {
    gtk::adopt_warm_fonts();
    GtkWidget* bar = menu_bar->build_titles();
    gtk_box_pack_start(GTK_BOX(box), bar, FALSE, FALSE, 0);
    // Content packed before the first show already sits in the box, so the bar is moved ahead of
    // it.
    gtk_box_reorder_child(GTK_BOX(box), bar, 0);
    gtk_widget_get_preferred_height(bar, nullptr, &menu_bar_height);
  }
  // The window manager's frame is not known before the window is shown.
  if (options.place) place(WindowFrame{{0, static_cast<double>(menu_bar_height)}, {0, 0}});
  // Comes after place, which may have changed the content size. The options measure the content
  // alone: 800 by 600 with a bar 28 high makes a window of 800 by 628.
  gtk_window_set_default_size(window.get(), rounded(options.content_size.width),
                              rounded(options.content_size.height) + menu_bar_height);
  if (options.max_content_size) {
    GdkGeometry hints{};
    hints.max_width = rounded(options.max_content_size->width);
    hints.max_height = rounded(options.max_content_size->height) + menu_bar_height;
    gtk_window_set_geometry_hints(window.get(), nullptr, &hints, GDK_HINT_MAX_SIZE);
  }
  return menu_bar.has_value();
}

// A move made before the window is shown becomes its initial position, so the constructor can call
// this too.
void Window::Native::move_to(LogicalPosition position) {
  GtkWindow* toplevel = window.get();
  // A Wayland compositor places windows itself and tells no client where they are.
  if (GDK_IS_WAYLAND_DISPLAY(gtk_widget_get_display(GTK_WIDGET(toplevel)))) return;
  // Static gravity places the client area's corner, not the frame's, at the position.
  gtk_window_set_gravity(toplevel, GDK_GRAVITY_STATIC);
  gtk_window_move(toplevel, rounded(position.x), rounded(position.y));
}

// Calls options.place without testing it, so callers must have checked that it is set.
void Window::Native::place(const WindowFrame& frame) {
  const WindowPlacement placement = options.place(frame);
  const WindowPlacement current{options.content_size, options.min_content_size,
                                options.content_position};
  // An unchanged placement sends no request, so the window is not moved or resized for nothing.
  if (placement == current) return;
  options.content_size = placement.content_size;
  options.min_content_size = placement.min_content_size;
  options.content_position = placement.content_position;
  if (content) {
    // -1 is GTK's value for no size request, so a minimum that the new placement lacks is lifted.
    // This comes before the resize, which GTK would otherwise hold to the old minimum.
    const LogicalSize least = options.min_content_size.value_or(LogicalSize{-1, -1});
    gtk_widget_set_size_request(content.get(), rounded(least.width), rounded(least.height));
    gtk_window_resize(window.get(), rounded(options.content_size.width),
                      rounded(options.content_size.height) + menu_bar_height);
  }
  if (options.content_position) move_to(*options.content_position);
}

void Window::Native::place_in_frame() {
  // Set before the early return, so on_property comes here once even if no extents can be read.
  placed_in_frame = true;
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window.get()));
  const auto extents = gdk_window ? gtk::x11_frame_extents(gdk_window) : std::nullopt;
  if (!extents) return;
  const double scale = gtk_widget_get_scale_factor(GTK_WIDGET(window.get()));
  // Extents are device pixels and a WindowFrame is logical. At scale 2, with sides of 10, a top of
  // 60, a bottom of 10 and a bar 28 high, the frame takes 10 by 63 and the client area starts at
  // 5, 30.
  place(WindowFrame{{(extents->left + extents->right) / scale,
                     (extents->top + extents->bottom) / scale + menu_bar_height},
                    {extents->left / scale, extents->top / scale}});
}

PhysicalSize Window::Native::content_size() const {
  if (!content) return {};
  // GTK allocates in logical units: a view 800 wide at scale 2 is 1600 device pixels.
  const int scale = gtk_widget_get_scale_factor(content.get());
  return PhysicalSize{
      static_cast<std::uint32_t>(gtk_widget_get_allocated_width(content.get()) * scale),
      static_cast<std::uint32_t>(gtk_widget_get_allocated_height(content.get()) * scale)};
}

void Window::Native::report_resize(GtkAllocation* allocation) {
  const int scale = gtk_widget_get_scale_factor(content.get());
  const PhysicalSize size{static_cast<std::uint32_t>(allocation->width * scale),
                          static_cast<std::uint32_t>(allocation->height * scale)};
  // last_size starts empty, so the first allocation is reported whatever its size. Later ones that
  // leave the pixel size as it was are dropped.
  if (last_size == size) return;
  last_size = size;
  if (options.events.resized) options.events.resized(size);
}

void Window::Native::report_move() {
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window.get()));
  if (!gdk_window || !options.events.moved) return;
  // Wayland gives no window position: no move is ever known.
  if (GDK_IS_WAYLAND_DISPLAY(gdk_window_get_display(gdk_window))) return;
  // The server gives the client area's corner, and the frame is taken off it: a client at 110, 137
  // with 10 on the left and 37 on top is reported at 100, 100.
  if (const auto corner = gtk::x11_client_corner(gdk_window)) {
    // The extents are read once, and again only when the window manager changes them.
    if (!frame_extents_read) {
      // No extents count as a zero frame, and the flag is set all the same, so a window without a
      // frame does not cost a round trip at each move.
      frame_extents = gtk::x11_frame_extents(gdk_window).value_or(gtk::FrameExtents{});
      frame_extents_read = true;
    }
    options.events.moved(corner->first - frame_extents.left, corner->second - frame_extents.top);
    return;
  }
  // Used when the corner could not be read. GDK's rectangle already includes the frame, so nothing
  // is subtracted, but it is logical and has to be scaled.
  GdkRectangle frame;
  gdk_window_get_frame_extents(gdk_window, &frame);
  const double scale = gtk_widget_get_scale_factor(GTK_WIDGET(window.get()));
  options.events.moved(frame.x * scale, frame.y * scale);
}

void Window::Native::report_theme() {
  const bool dark = theme_is_dark();
  if (last_dark == dark) return;
  // Also the value that on_realize paints with, so it is kept even when no theme_changed callback
  // is set.
  last_dark = dark;
  gtk::paint_page_background(window.get(), dark);
  if (options.events.theme_changed) options.events.theme_changed(dark ? Theme::dark : Theme::light);
}

gboolean Window::Native::on_delete(GtkWidget*, GdkEvent*) {
  // The page's own question comes first: a page that takes the close request over decides
  // only once the user has agreed to leave it.
  ask_page_to_leave([this](bool leave) {
    if (leave) close_unless_kept();
  });
  // TRUE stops GTK from destroying the window by itself; close_unless_kept does that once the
  // answer is there, which may be later.
  return TRUE;
}

void Window::Native::on_destroy(GtkWidget*) {
  // Set before the callback, so that a Window::close made from inside it does nothing.
  destroyed = true;
  if (options.events.destroyed) options.events.destroyed();
}

gboolean Window::Native::on_configure(GtkWidget*, GdkEvent*) {
  report_move();
  // FALSE lets GTK go on with its own handling of the event.
  return FALSE;
}

gboolean Window::Native::on_visibility(GtkWidget*, GdkEventVisibility* event) {
  // X11 without a compositor says when other windows cover this one whole. Until it is seen
  // again the engine takes the page for hidden, as for a minimised window: it stops painting,
  // its animation frames and its timers slow down, and the page sees "hidden".
  const bool hidden = event->state == GDK_VISIBILITY_FULLY_OBSCURED;
  // A partly covered window counts as seen, so only a change to or from wholly covered goes
  // further.
  if (content_hidden == hidden || !content) return FALSE;
  content_hidden = hidden;
  GtkWidget* view = content.get();
  // Taking the view out of the window takes its keyboard focus too, which it keeps: a covered
  // window may still have the keyboard, and what is typed goes to the page.
  const bool focused = gtk_widget_is_focus(view);
  gtk_widget_set_child_visible(view, !hidden);
  if (focused) gtk_widget_grab_focus(view);
  return FALSE;
}

gboolean Window::Native::on_property(GtkWidget*, GdkEventProperty* event) {
  if (gtk::is_frame_extents_change(event)) {
    // Cleared first, so that report_move below reads the new extents instead of subtracting the
    // old ones.
    frame_extents_read = false;
    // Once, as the window manager first frames the window: later changes are the user's.
    if (options.place && !placed_in_frame) place_in_frame();
    // The client area stays put while its frame changes, so the frame's corner moves.
    report_move();
  }
  return FALSE;
}

gboolean Window::Native::on_key_press(GtkWidget*, GdkEventKey* event) {
  if (find_bar && find_bar->route_key(window.get(), event)) return TRUE;
  return page_first_keys.route(window.get(), event, reserves(*event));
}

gboolean Window::Native::on_window_state(GtkWidget*, GdkEventWindowState* event) {
  fullscreen = (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  // Dropped however full screen ended, so that one the page starts later is not taken for the
  // user's.
  if (!fullscreen) user_fullscreen = false;
  // Full screen shows the page alone, whoever asked for it.
  if (menu_bar) menu_bar->set_shown(!fullscreen);
  return FALSE;
}

void Window::Native::on_is_active(GObject*, GParamSpec*) {
  if (options.events.focus_changed)
    options.events.focus_changed(gtk_window_is_active(window.get()));
}

void Window::Native::on_scale_factor(GObject*, GParamSpec*) {
  if (!options.events.scale_changed) return;
  // The size goes along because it changes with the scale even when the logical size does not.
  options.events.scale_changed(gtk_widget_get_scale_factor(GTK_WIDGET(window.get())),
                               content_size());
}

void Window::Native::on_theme_setting(GObject*, GParamSpec*) { report_theme(); }

// Painted again because the GdkWindow exists only from here on; the constructor painted before
// there was one.
void Window::Native::on_realize(GtkWidget*) {
  gtk::paint_page_background(window.get(), last_dark);
}

void Window::Native::on_content_allocate(GtkWidget*, GtkAllocation* allocation) {
  report_resize(allocation);
}

}  // namespace capsule::platform
