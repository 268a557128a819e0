#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gtk/compat.hpp"
#include "platform/gtk/gobject.hpp"
#include "platform/window.hpp"

namespace capsule::platform::gtk {

// The toolkit objects behind a Window, shared with the web view that fills it.
class GtkWindowImpl final : public Window {
 public:
  explicit GtkWindowImpl(WindowOptions options);
  ~GtkWindowImpl() override;

  void set_title(const std::string& title) override;
  std::string title() const override;
  void show_and_focus() override;
  void request_close() override;
  void close() override;
  void minimize() override;
  void toggle_maximized() override;
  void toggle_fullscreen() override;
  void show_about_dialog(const AboutInfo& about) override;
  PhysicalSize inner_size() const override;
  double scale_factor() const override;

  // Packs the web view below the menu bar; it takes the content size limits.
  void adopt_content(GtkWidget* web_view);

  GtkWindow* widget() const { return window_; }

 private:
  // Puts the menu bar (titles only) above the content and sizes the window; once, before
  // the first show. Returns the bar, if there is one.
  GtkWidget* add_menu_bar_and_size();
  GtkWidget* build_menu_bar(const MenuBar& menu_bar);
  // Gives the bar's titles their menus, items and shortcuts.
  void fill_menus(GtkWidget* bar, const MenuBar& menu_bar);
  void connect_signals();
  void report_resize(GtkAllocation* allocation);
  void report_move();
  void report_theme();

  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
  static void on_destroy(GtkWidget*, gpointer self);
  static gboolean on_configure(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean on_key_press(GtkWidget*, GdkEventKey*, gpointer self);
  static gboolean on_window_state(GtkWidget*, GdkEventWindowState*, gpointer self);
  static void on_is_active(GObject*, GParamSpec*, gpointer self);
  static void on_scale_factor(GObject*, GParamSpec*, gpointer self);
  static void on_theme_setting(GObject*, GParamSpec*, gpointer self);
  static void on_content_allocate(GtkWidget*, GtkAllocation*, gpointer self);
  static void on_menu_item(GtkMenuItem*, gpointer action);

  WindowOptions options_;
  GtkWindow* window_ = nullptr;  // a reference of our own, released in the destructor
  GtkWidget* box_ = nullptr;
  GtkWidget* content_ = nullptr;
  GtkAccelGroup* accelerators_ = nullptr;
  std::vector<std::unique_ptr<std::function<void()>>> menu_actions_;
  std::vector<std::pair<gpointer, gulong>> handlers_;
  bool destroyed_ = false;
  bool shown_ = false;
  bool fullscreen_ = false;
  std::optional<PhysicalSize> last_size_;
  std::optional<bool> last_dark_;
};

}  // namespace capsule::platform::gtk
