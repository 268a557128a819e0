#pragma once

#include "platform/gtk/compat.hpp"
#include "platform/gtk/gobject.hpp"

namespace capsule::platform::gtk {

// Find in page, as browsers have it: a small bar over the page's top right corner with a
// search field, the number of matches, previous and next, and a close button. Typing searches
// (case aside, round the end), Enter and Shift+Enter go to the next and previous match, Escape
// or the close button closes the bar and gives the page the focus back. The engine's find
// controller does the finding and highlighting.
class FindBar {
 public:
  explicit FindBar(WebKitWebView* view);
  FindBar(const FindBar&) = delete;
  FindBar& operator=(const FindBar&) = delete;

  // The bar, for the window to float over the view; hidden while closed.
  GtkWidget* widget() const { return bar_.get(); }

  // Opens the bar, or brings the focus back to it, with its text selected.
  void open();
  // The next or previous match of the bar's text; a closed bar opens instead, and finds its
  // text again.
  void find_next();
  void find_previous();
  void close();

  // For the window's key-press-event, ahead of its shortcuts: while the bar's field has the
  // focus it gets each key first, so that its editing keys (Ctrl+A, Ctrl+C …) act on it and
  // not through the menus on the page; the keys it leaves reach the shortcuts. Returns whether
  // the key was taken.
  gboolean route_key(GtkWindow* window, GdkEventKey* event);

 private:
  void on_changed(GtkSearchEntry*);
  void on_next(GtkWidget*);
  void on_previous(GtkWidget*);
  void on_stop(GtkWidget*);
  gboolean on_entry_key(GtkWidget*, GdkEventKey* event);
  void on_counted(WebKitFindController*, guint count);

  bool opened() const;
  bool has_text() const;
  // Finds and counts the bar's text afresh, or clears what an earlier text found.
  void search();

  WebKitWebView* view_;
  WebKitFindController* finder_;  // the view's
  GObjectRef<GtkWidget> bar_;
  GtkWidget* entry_ = nullptr;  // owned by the bar
  GtkWidget* count_ = nullptr;
  SignalConnections signals_;
};

}  // namespace capsule::platform::gtk
