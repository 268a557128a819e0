#include "platform/gtk/script_dialog.hpp"

#include <string>
#include <utility>

#include "base/text.hpp"
#include "platform/gtk/window_dialog.hpp"
#include "platform/gtk/window_native.hpp"
#include "platform/mnemonic.hpp"
#include "platform/user_locale.hpp"

namespace capsule::platform::gtk {

namespace {

// A dialog lays out all the text it is given, on the main thread.
constexpr std::size_t kLongestMessage = 2000;

}  // namespace

// One dialog on screen. Destroying its widget answers the page with what was set, the engine's
// cancelled answer otherwise, and forgets it.
struct ScriptDialogs::Shown {
  ScriptDialogs& owner;
  WebKitScriptDialog* dialog;  // referenced until it is answered
  GtkWidget* widget;
  GtkWidget* entry = nullptr;  // a prompt's text
  GtkWidget* stop = nullptr;   // the offer to stop the document's dialogs
  SignalConnections signals;

  Shown(ScriptDialogs& dialogs, WebKitScriptDialog* script_dialog, GtkWidget* dialog_widget)
      : owner(dialogs), dialog(webkit_script_dialog_ref(script_dialog)), widget(dialog_widget) {}
  Shown(const Shown&) = delete;
  Shown& operator=(const Shown&) = delete;
  ~Shown() {
    webkit_script_dialog_close(dialog);
    webkit_script_dialog_unref(dialog);
  }

  void on_response(GtkDialog*, gint response) {
    const bool accepted = response == GTK_RESPONSE_OK;
    const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
    switch (type) {
      case WEBKIT_SCRIPT_DIALOG_CONFIRM:
      case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
        webkit_script_dialog_confirm_set_confirmed(dialog, accepted);
        break;
      case WEBKIT_SCRIPT_DIALOG_PROMPT:
        // A prompt left without OK answers null, which is what no text set gives.
        if (accepted) {
          webkit_script_dialog_prompt_set_text(dialog, gtk_entry_get_text(GTK_ENTRY(entry)));
        }
        break;
      case WEBKIT_SCRIPT_DIALOG_ALERT:
        break;
    }
    if (stop && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(stop))) owner.stopped_ = true;
    ScriptDialogs& dialogs = owner;
    const bool stayed = type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM && !accepted;
    gtk_widget_destroy(widget);  // this is gone from here on
    if (stayed && dialogs.stayed_) dialogs.stayed_();
  }

  void on_destroy(GtkWidget*) { owner.forget(this); }
};

ScriptDialogs::ScriptDialogs(WebKitWebView* view, Window::Native& window,
                             std::function<void()> stayed)
    : window_(window), stayed_(std::move(stayed)) {
  signals_.connect<&ScriptDialogs::on_script_dialog>(view, "script-dialog", this);
  signals_.connect<&ScriptDialogs::on_load_changed>(view, "load-changed", this);
}

ScriptDialogs::~ScriptDialogs() {
  signals_.disconnect_all();
  cancel_shown();
}

void ScriptDialogs::cancel_shown() {
  const auto shown = std::exchange(shown_, {});
  for (const auto& each : shown) {
    each->signals.disconnect_all();
    gtk_widget_destroy(each->widget);
  }
}

gboolean ScriptDialogs::on_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog) {
  const bool leave_question =
      webkit_script_dialog_get_dialog_type(dialog) == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM;
  // Answered at once: what the engine answers unless told otherwise is the cancelled answer,
  // but a page that may ask nothing more is let go.
  if (stopped_) {
    if (leave_question) webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
    return TRUE;
  }
  if (leaving_ && !leave_question) return TRUE;
  show(dialog);
  return TRUE;
}

void ScriptDialogs::on_load_changed(WebKitWebView*, WebKitLoadEvent event) {
  if (event != WEBKIT_LOAD_COMMITTED) return;
  shown_in_document_ = 0;
  stopped_ = false;
}

void ScriptDialogs::show(WebKitScriptDialog* dialog) {
  using messages::Message;
  const messages::Catalogue& words = user_messages();
  const auto label = [&](Message message) {
    return with_mnemonic_marker(words.text(message), '_');
  };
  const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
  const bool leave_question = type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM;
  const bool question = type != WEBKIT_SCRIPT_DIALOG_ALERT;
  // Before a page is left the engine hands over the page's own text, which browsers no longer
  // show (it served to scare people into staying): the host asks in its own words.
  const std::string message =
      leave_question ? std::string(words.text(Message::leave_page_question))
                     : shortened(webkit_script_dialog_get_message(dialog), kLongestMessage);
  GtkMessageDialog* message_dialog = new_window_dialog(
      window_, question ? GTK_MESSAGE_QUESTION : GTK_MESSAGE_INFO, message);
  GtkWidget* widget = GTK_WIDGET(message_dialog);
  if (leave_question) {
    const std::string detail(words.text(Message::leave_page_detail));
    gtk_message_dialog_format_secondary_text(message_dialog, "%s", detail.c_str());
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

  auto shown = std::make_unique<Shown>(*this, dialog, widget);
  GtkBox* area = GTK_BOX(gtk_message_dialog_get_message_area(message_dialog));
  if (type == WEBKIT_SCRIPT_DIALOG_PROMPT) {
    shown->entry = gtk_entry_new();
    const char* text = webkit_script_dialog_prompt_get_default_text(dialog);
    gtk_entry_set_text(GTK_ENTRY(shown->entry), text ? text : "");
    gtk_entry_set_activates_default(GTK_ENTRY(shown->entry), TRUE);
    gtk_box_pack_start(area, shown->entry, FALSE, FALSE, 0);
  }
  if (++shown_in_document_ > 1) {
    shown->stop = gtk_check_button_new_with_mnemonic(label(Message::dialog_stop_page).c_str());
    gtk_box_pack_start(area, shown->stop, FALSE, FALSE, 0);
  }
  shown->signals.connect<&Shown::on_response>(widget, "response", shown.get());
  shown->signals.connect<&Shown::on_destroy>(widget, "destroy", shown.get());
  // Return answers as the default button does, not as the first control would.
  GtkWidget* focused =
      shown->entry ? shown->entry
                   : gtk_dialog_get_widget_for_response(GTK_DIALOG(widget), GTK_RESPONSE_OK);
  shown_.push_back(std::move(shown));
  gtk_widget_show_all(widget);
  gtk_widget_grab_focus(focused);
}

void ScriptDialogs::forget(const Shown* shown) {
  std::erase_if(shown_, [shown](const auto& each) { return each.get() == shown; });
}

}  // namespace capsule::platform::gtk
