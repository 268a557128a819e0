/*
 * Builds the search bar and drives the view's find controller from it. Typing, Enter and the
 * buttons all come down to search(), find_next(), find_previous() or close(), while the number of
 * matches comes back later through the controller's signal and sets the label and the field's
 * error look. No flag or copy of the text is kept: whether the bar is open and what it looks for
 * are read from the widgets.
 */
#include "platform/gtk/find_bar.hpp"

#include <string>

#include "platform/gtk/screen_style.hpp"
#include "platform/user_locale.hpp"

namespace capsule::platform::gtk {

namespace {

using messages::Message;

// The most matches counted and highlighted: enough for any count a reader takes in, and a
// bound on the engine's work in a very long page.
constexpr guint kMostMatches = 1000;
// Used for both the search and the count, so that the number shown is of the matches the search
// can reach.
constexpr guint32 kOptions = WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE | WEBKIT_FIND_OPTIONS_WRAP_AROUND;

constexpr const char* kStyle =
    ".capsule-find-bar { padding: 6px; border-radius: 0 0 0 6px; border-width: 0 0 1px 1px;"
    " border-style: solid; border-color: @borders; background-color: @theme_bg_color; }"
    " .capsule-find-bar .capsule-find-count { margin: 0 6px; min-width: 7em; }";

GtkWidget* icon_button(const char* icon, Message name) {
  GtkWidget* button = gtk_button_new_from_icon_name(icon, GTK_ICON_SIZE_BUTTON);
  const std::string text(user_messages().text(name));
  gtk_widget_set_tooltip_text(button, text.c_str());
  atk_object_set_name(gtk_widget_get_accessible(button), text.c_str());
  // A click leaves the focus in the search field, so typing can go on and route_key() still serves
  // it.
  gtk_widget_set_focus_on_click(button, FALSE);
  return button;
}

// Zero and one have messages of their own. With the limit at 1000, a count of 1000 is still shown
// as exact, and only a larger one gives the "more" message, with 1000 as its number.
std::string count_text(guint count) {
  const messages::Catalogue& words = user_messages();
  if (count == 0) return std::string(words.text(Message::find_no_matches));
  if (count == 1) return std::string(words.text(Message::find_one_match));
  // The engine tells a count past the limit by the largest number there is.
  if (count > kMostMatches) {
    return words.text(Message::find_more_matches, {{"count", std::to_string(kMostMatches)}});
  }
  return words.text(Message::find_matches, {{"count", std::to_string(count)}});
}

}  // namespace

// sink() takes over the new box's floating reference, so the bar lives at least as long as this
// object, whichever container it is put in.
FindBar::FindBar(WebKitWebView* view)
    : view_(view),
      finder_(webkit_web_view_get_find_controller(view)),
      bar_(GObjectRef<GtkWidget>::sink(gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0))) {
  // A function's static is set once, so the style is added with the first bar and shared by later
  // ones.
  static GtkCssProvider* const style = add_screen_style(kStyle);
  (void)style;
  GtkWidget* bar = bar_.get();
  gtk_style_context_add_class(gtk_widget_get_style_context(bar), "capsule-find-bar");
  entry_ = gtk_search_entry_new();
  const std::string placeholder(user_messages().text(Message::find_placeholder));
  gtk_entry_set_placeholder_text(GTK_ENTRY(entry_), placeholder.c_str());
  atk_object_set_name(gtk_widget_get_accessible(entry_), placeholder.c_str());
  gtk_entry_set_width_chars(GTK_ENTRY(entry_), 24);
  count_ = gtk_label_new(nullptr);
  gtk_style_context_add_class(gtk_widget_get_style_context(count_), "capsule-find-count");
  gtk_style_context_add_class(gtk_widget_get_style_context(count_), "dim-label");
  GtkWidget* previous = icon_button("go-up-symbolic", Message::find_previous);
  GtkWidget* next = icon_button("go-down-symbolic", Message::find_next);
  GtkWidget* close = icon_button("window-close-symbolic", Message::find_close);
  gtk_button_set_relief(GTK_BUTTON(close), GTK_RELIEF_NONE);
  GtkWidget* steps = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
  gtk_style_context_add_class(gtk_widget_get_style_context(steps), "linked");
  gtk_container_add(GTK_CONTAINER(steps), previous);
  gtk_container_add(GTK_CONTAINER(steps), next);
  gtk_container_add(GTK_CONTAINER(bar), entry_);
  gtk_container_add(GTK_CONTAINER(bar), count_);
  gtk_container_add(GTK_CONTAINER(bar), steps);
  gtk_container_add(GTK_CONTAINER(bar), close);
  // Must come before no-show-all is set, which would make this call do nothing. The children stay
  // marked visible, so open() needs to show only the bar itself.
  gtk_widget_show_all(bar);
  gtk_widget_set_halign(bar, GTK_ALIGN_END);
  gtk_widget_set_valign(bar, GTK_ALIGN_START);
  // Closed, the bar takes no clicks from the page, and the window's showing leaves it closed.
  gtk_widget_hide(bar);
  gtk_widget_set_no_show_all(bar, TRUE);

  // signals_ is the last member and so the first destroyed: the handlers are gone before bar_ lets
  // the widgets go.
  signals_.connect<&FindBar::on_changed>(entry_, "search-changed", this);
  signals_.connect<&FindBar::on_next>(entry_, "next-match", this);
  signals_.connect<&FindBar::on_previous>(entry_, "previous-match", this);
  signals_.connect<&FindBar::on_stop>(entry_, "stop-search", this);
  signals_.connect<&FindBar::on_entry_key>(entry_, "key-press-event", this);
  signals_.connect<&FindBar::on_next>(next, "clicked", this);
  signals_.connect<&FindBar::on_previous>(previous, "clicked", this);
  signals_.connect<&FindBar::on_stop>(close, "clicked", this);
  signals_.connect<&FindBar::on_counted>(finder_, "counted-matches", this);
}

void FindBar::open() {
  // A bar already open keeps its search and the current match; only the focus and the selection
  // are renewed.
  if (!opened()) {
    gtk_widget_show(bar_.get());
    // Closing took the highlights away.
    if (has_text()) search();
  }
  gtk_widget_grab_focus(entry_);
  gtk_editable_select_region(GTK_EDITABLE(entry_), 0, -1);
}

void FindBar::find_next() {
  // Opening finds the text again.
  if (!opened()) return open();
  if (has_text()) webkit_find_controller_search_next(finder_);
}

void FindBar::find_previous() {
  if (!opened()) return open();
  if (has_text()) webkit_find_controller_search_previous(finder_);
}

// The text stays in the field, which lets open() repeat the search. The early return keeps a
// second close from moving the focus to the page.
void FindBar::close() {
  if (!opened()) return;
  webkit_find_controller_search_finish(finder_);
  gtk_widget_hide(bar_.get());
  gtk_widget_grab_focus(GTK_WIDGET(view_));
}

// The field and its parents get the key first, and only a key they leave goes on to the window's
// mnemonics and accelerators. TRUE is returned even if nobody used it: both steps are done, and
// the window's own handling would offer the key to the field a second time.
gboolean FindBar::route_key(GtkWindow* window, GdkEventKey* event) {
  if (gtk_window_get_focus(window) != entry_) return FALSE;
  if (!gtk_window_propagate_key_event(window, event)) gtk_window_activate_key(window, event);
  return TRUE;
}

void FindBar::on_changed(GtkSearchEntry*) { search(); }

void FindBar::search() {
  // Without text no count is requested, so the label and the error look are cleared here and not
  // in on_counted().
  if (!has_text()) {
    webkit_find_controller_search_finish(finder_);
    gtk_style_context_remove_class(gtk_widget_get_style_context(entry_), "error");
    gtk_label_set_text(GTK_LABEL(count_), "");
    return;
  }
  const char* text = gtk_entry_get_text(GTK_ENTRY(entry_));
  webkit_find_controller_search(finder_, text, kOptions, kMostMatches);
  // Counted on their own: the search's own count, like each step's, is of what it selected.
  webkit_find_controller_count_matches(finder_, text, kOptions, kMostMatches);
}

void FindBar::on_next(GtkWidget*) { find_next(); }

void FindBar::on_previous(GtkWidget*) { find_previous(); }

void FindBar::on_stop(GtkWidget*) { close(); }

// Runs before the entry's own key handling, so TRUE keeps Enter from it, and every other key
// passes on to be edited as usual.
gboolean FindBar::on_entry_key(GtkWidget*, GdkEventKey* event) {
  if (event->keyval != GDK_KEY_Return && event->keyval != GDK_KEY_KP_Enter &&
      event->keyval != GDK_KEY_ISO_Enter) {
    return FALSE;
  }
  if (event->state & GDK_SHIFT_MASK) {
    find_previous();
  } else {
    find_next();
  }
  return TRUE;
}

void FindBar::on_counted(WebKitFindController*, guint count) {
  // A count for text since cleared comes too late.
  if (!has_text()) return;
  GtkStyleContext* style = gtk_widget_get_style_context(entry_);
  if (count == 0) {
    gtk_style_context_add_class(style, "error");
  } else {
    gtk_style_context_remove_class(style, "error");
  }
  gtk_label_set_text(GTK_LABEL(count_), count_text(count).c_str());
}

// The bar's own visible flag, whatever its parents' state: an open bar in a hidden window still
// counts as open.
bool FindBar::opened() const { return gtk_widget_get_visible(bar_.get()); }

bool FindBar::has_text() const { return gtk_entry_get_text_length(GTK_ENTRY(entry_)) > 0; }

}  // namespace capsule::platform::gtk
