#pragma once

#include <functional>
#include <optional>

#include "platform/application.hpp"
#include "platform/gtk/browser_keys.hpp"
#include "platform/gtk/compat.hpp"
#include "platform/gtk/find_bar.hpp"
#include "platform/gtk/gobject.hpp"
#include "platform/gtk/key_routing.hpp"
#include "platform/gtk/menu_bar.hpp"
#include "platform/gtk/x11_frame.hpp"
#include "platform/window.hpp"

namespace capsule::platform {

namespace gtk {

// What a window asks of the page it shows.
class WindowPage {
 public:
  // Whether the page may be left: its beforeunload runs, and may have the user asked. `answered`
  // is called once, maybe before this returns, unless the page goes first.
  virtual void ask_to_leave(std::function<void(bool leave)> answered) = 0;

 protected:
  ~WindowPage() = default;
};

}  // namespace gtk

// The toolkit objects behind a Window: a toplevel holding a vertical box, with the menu bar
// above the content (the web view, which the web view itself packs in). Known to the
// application while it lives.
struct Window::Native {
  Native(Application::Native& owner, WindowOptions window_options);
  ~Native();
  Native(const Native&) = delete;
  Native& operator=(const Native&) = delete;

  // Packs the web view below the menu bar, with `over_top_edge` floating over its top edge and
  // letting input through, and the find bar over its top right corner; the view takes the
  // content size limits. `page` is the view's until it goes, when it sets `page` to null.
  void adopt_content(GtkWidget* web_view, GtkWidget* over_top_edge, gtk::WindowPage& view_page);
  // Puts the menu bar (titles only) above the content and sizes the window; once, before
  // the first show. Returns whether there is a bar.
  bool add_menu_bar_and_size();
  // Places the client area's top-left corner.
  void move_to(LogicalPosition position);
  // Applies what options.place gives for `frame` where it differs from what stands.
  void place(const WindowFrame& frame);
  // The same, for the frame the window manager has put around the window.
  void place_in_frame();

  // What the window and its menu items do.
  void show_and_focus();
  // Raises, deiconifies and focuses the shown window, with the startup id of the launch that
  // asks for it when there is one.
  void bring_to_front(const std::string& startup_id);
  // The close button's way: the page is asked to be left first, then the close request decides.
  void request_close();
  // Answers true at once when the window shows no page.
  void ask_page_to_leave(std::function<void(bool leave)> answered);
  void iconify();
  void toggle_maximized();
  void toggle_fullscreen();
  // Returns whether there was something to do: Escape outside the user's full screen is left
  // untaken.
  bool carry_out(gtk::BrowserAction action);
  // Whether the key's action is not the page's to keep (acts_before_the_page).
  bool reserves(const GdkEventKey& event) const;
  // For the window's dialogs: Quit and Close Window act from them too, as from the window.
  gboolean take_way_out_key(GdkEventKey* event);

  // The close request, once the page may be left; the window closes unless it is kept.
  void close_unless_kept();
  WebKitWebView* web_view() const;

  // The web view's size in device pixels; zero before it is packed.
  PhysicalSize content_size() const;
  void report_resize(GtkAllocation* allocation);
  void report_move();
  void report_theme();

  // Signal handlers.
  gboolean on_delete(GtkWidget*, GdkEvent*);
  void on_destroy(GtkWidget*);
  gboolean on_configure(GtkWidget*, GdkEvent*);
  gboolean on_property(GtkWidget*, GdkEventProperty* event);
  gboolean on_visibility(GtkWidget*, GdkEventVisibility* event);
  gboolean on_key_press(GtkWidget*, GdkEventKey* event);
  gboolean on_window_state(GtkWidget*, GdkEventWindowState* event);
  void on_is_active(GObject*, GParamSpec*);
  void on_scale_factor(GObject*, GParamSpec*);
  void on_theme_setting(GObject*, GParamSpec*);
  void on_realize(GtkWidget*);
  void on_content_allocate(GtkWidget*, GtkAllocation* allocation);

  Application::Native& application;
  WindowOptions options;
  gtk::GObjectRef<GtkWindow> window;
  GtkWidget* box = nullptr;  // the window's child
  gtk::GObjectRef<GtkWidget> content;
  gtk::WindowPage* page = nullptr;
  std::optional<gtk::MenuBar> menu_bar;
  std::optional<gtk::BrowserKeys> browser_keys;
  std::optional<gtk::FindBar> find_bar;  // once the content is there
  gtk::PageFirstKeys page_first_keys;
  gtk::SignalConnections signals;
  bool destroyed = false;
  bool shown = false;
  bool fullscreen = false;
  // Full screen that the user asked for (F11, the menu), which Escape leaves; the page's own
  // the engine leaves itself.
  bool user_fullscreen = false;
  std::optional<PhysicalSize> last_size;
  bool last_dark = false;
  // The window manager's frame (none: zero), read at the first move after each change.
  gtk::FrameExtents frame_extents;
  bool frame_extents_read = false;
  int menu_bar_height = 0;  // once the window is first shown
  bool placed_in_frame = false;
  // Taken out while other windows cover this one whole.
  bool content_hidden = false;
};

}  // namespace capsule::platform
