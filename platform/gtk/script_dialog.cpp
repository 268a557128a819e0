#include "platform/gtk/script_dialog.hpp"

#include <string>

#include "platform/gtk/mnemonic.hpp"
#include "platform/user_locale.hpp"

namespace capsule::platform::gtk {

namespace {

struct Pending {
  WebKitScriptDialog* dialog;  // referenced until it is answered
  GtkWidget* entry;            // a prompt's text, else null
};

void on_response(GtkDialog* widget, gint response, gpointer data) {
  const auto* pending = static_cast<Pending*>(data);
  const bool accepted = response == GTK_RESPONSE_OK;
  switch (webkit_script_dialog_get_dialog_type(pending->dialog)) {
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
      webkit_script_dialog_confirm_set_confirmed(pending->dialog, accepted);
      break;
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
      // A prompt left without OK answers null, which is what no text set gives.
      if (accepted) {
        webkit_script_dialog_prompt_set_text(pending->dialog,
                                             gtk_entry_get_text(GTK_ENTRY(pending->entry)));
      }
      break;
    case WEBKIT_SCRIPT_DIALOG_ALERT:
      break;
  }
  webkit_script_dialog_close(pending->dialog);
  gtk_widget_destroy(GTK_WIDGET(widget));
}

void free_pending(gpointer data, GClosure*) {
  auto* pending = static_cast<Pending*>(data);
  webkit_script_dialog_unref(pending->dialog);
  delete pending;
}

}  // namespace

gboolean show_script_dialog(WebKitWebView* view, WebKitScriptDialog* dialog) {
  using messages::Message;
  const messages::Catalogue& words = user_messages();
  const auto label = [&](Message message) { return underscore_mnemonic(words.text(message)); };
  const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
  GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view));
  GtkWindow* parent = gtk_widget_is_toplevel(toplevel) ? GTK_WINDOW(toplevel) : nullptr;
  const bool question = type != WEBKIT_SCRIPT_DIALOG_ALERT;
  const bool leaving = type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM;
  // Before a page is left the engine hands over the page's own text, which browsers no longer
  // show (it served to scare people into staying): the host asks in its own words.
  const std::string message =
      leaving ? std::string(words.text(Message::leave_page_question))
              : std::string(webkit_script_dialog_get_message(dialog));
  GtkWidget* widget = gtk_message_dialog_new(
      parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      question ? GTK_MESSAGE_QUESTION : GTK_MESSAGE_INFO, GTK_BUTTONS_NONE, "%s", message.c_str());
  const char* name = g_get_application_name();
  gtk_window_set_title(GTK_WINDOW(widget), name ? name : "");
  if (leaving) {
    const std::string detail(words.text(Message::leave_page_detail));
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(widget), "%s", detail.c_str());
    gtk_dialog_add_buttons(GTK_DIALOG(widget), label(Message::leave_page_stay).c_str(),
                           GTK_RESPONSE_CANCEL, label(Message::leave_page_leave).c_str(),
                           GTK_RESPONSE_OK, nullptr);
  } else if (question) {
    gtk_dialog_add_buttons(GTK_DIALOG(widget), label(Message::dialog_cancel).c_str(),
                           GTK_RESPONSE_CANCEL, label(Message::dialog_ok).c_str(),
                           GTK_RESPONSE_OK, nullptr);
  } else {
    gtk_dialog_add_button(GTK_DIALOG(widget), label(Message::dialog_ok).c_str(), GTK_RESPONSE_OK);
  }
  gtk_dialog_set_default_response(GTK_DIALOG(widget), GTK_RESPONSE_OK);

  GtkWidget* entry = nullptr;
  if (type == WEBKIT_SCRIPT_DIALOG_PROMPT) {
    entry = gtk_entry_new();
    const char* text = webkit_script_dialog_prompt_get_default_text(dialog);
    gtk_entry_set_text(GTK_ENTRY(entry), text ? text : "");
    gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
    gtk_box_pack_end(GTK_BOX(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(widget))),
                     entry, FALSE, FALSE, 0);
  }
  g_signal_connect_data(widget, "response", G_CALLBACK(on_response),
                        new Pending{webkit_script_dialog_ref(dialog), entry}, free_pending,
                        static_cast<GConnectFlags>(0));
  gtk_widget_show_all(widget);
  if (entry) gtk_widget_grab_focus(entry);
  return TRUE;
}

}  // namespace capsule::platform::gtk
