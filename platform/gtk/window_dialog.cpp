#include "platform/gtk/window_dialog.hpp"

#include "platform/gtk/gobject.hpp"
#include "platform/gtk/window_native.hpp"

namespace capsule::platform::gtk {

namespace {

gboolean on_key_press(GtkWidget*, GdkEventKey* event, gpointer owner) {
  return guarded([&] { return static_cast<Window::Native*>(owner)->take_way_out_key(event); });
}

void wrap_anywhere(GtkWidget* widget, gpointer) {
  if (GTK_IS_LABEL(widget)) gtk_label_set_line_wrap_mode(GTK_LABEL(widget), PANGO_WRAP_WORD_CHAR);
}

}  // namespace

GtkMessageDialog* new_window_dialog(Window::Native& owner, GtkMessageType type,
                                    const std::string& text) {
  GtkWidget* widget = gtk_message_dialog_new(owner.window.get(), GTK_DIALOG_DESTROY_WITH_PARENT,
                                             type, GTK_BUTTONS_NONE, "%s", text.c_str());
  GtkWindow* dialog = GTK_WINDOW(widget);
  const char* name = g_get_application_name();
  gtk_window_set_title(dialog, name ? name : "");
  gtk_window_set_modal(dialog, TRUE);
  // GTK drops a close request of any window outside the group of a modal dialog, whose grab
  // holds only in its own group.
  auto group = GObjectRef<GtkWindowGroup>::adopt(gtk_window_group_new());
  gtk_window_group_add_window(group.get(), dialog);
  // The dialog goes with the window, so the owner outlives the handler.
  g_signal_connect(widget, "key-press-event", G_CALLBACK(on_key_press), &owner);
  GtkMessageDialog* message = GTK_MESSAGE_DIALOG(widget);
  gtk_container_foreach(GTK_CONTAINER(gtk_message_dialog_get_message_area(message)),
                        wrap_anywhere, nullptr);
  return message;
}

}  // namespace capsule::platform::gtk
