/*
 * Asks in a dialog whether a link may go to the desktop's default application for its scheme.
 * offer() shows the question and returns at once; the response handler opens the stored link on OK
 * and destroys the dialog, and the destroy handler resets the state so that a later link can be
 * asked about.
 */
#include "platform/gtk/external_links.hpp"

#include "base/log.hpp"
#include "base/text.hpp"
#include "platform/desktop.hpp"
#include "platform/gtk/window_dialog.hpp"
#include "platform/gtk/window_native.hpp"
#include "platform/mnemonic.hpp"
#include "platform/user_locale.hpp"

namespace capsule::platform::gtk {

namespace {

// Enough of a link to see where it goes; a page's link may be of any length.
constexpr std::size_t kLongestLink = 300;

}  // namespace

ExternalLinks::~ExternalLinks() {
  // The handlers go first, so destroying an open question does not call back into this object.
  signals_.disconnect_all();
  if (question_) gtk_widget_destroy(question_);
}

void ExternalLinks::offer(const std::string& uri) {
  if (question_) return;
  // Null for text without a scheme, such as a relative link; that is dropped without a question.
  const char* scheme = g_uri_peek_scheme(uri.c_str());
  if (!scheme) return;
  const auto application =
      GObjectRef<GAppInfo>::adopt(g_app_info_get_default_for_uri_scheme(scheme));
  if (!application) return;
  // Kept for on_response(), which runs after offer() has returned.
  uri_ = uri;
  using messages::Message;
  const messages::Catalogue& words = user_messages();
  const std::string heading = words.text(
      Message::open_link_question, {{"app", g_app_info_get_display_name(application.get())}});
  GtkMessageDialog* dialog = new_window_dialog(window_, GTK_MESSAGE_QUESTION, heading);
  // Passed through "%s" because a link may hold percent signs, as in "%20".
  gtk_message_dialog_format_secondary_text(dialog, "%s", shortened(uri, kLongestLink).c_str());
  question_ = GTK_WIDGET(dialog);
  gtk_dialog_add_buttons(
      GTK_DIALOG(question_), with_mnemonic_marker(words.text(Message::dialog_cancel), '_').c_str(),
      GTK_RESPONSE_CANCEL, with_mnemonic_marker(words.text(Message::open_link_open), '_').c_str(),
      GTK_RESPONSE_OK, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(question_), GTK_RESPONSE_OK);
  signals_.connect<&ExternalLinks::on_response>(question_, "response", this);
  signals_.connect<&ExternalLinks::on_destroy>(question_, "destroy", this);
  gtk_widget_show_all(question_);
}

void ExternalLinks::on_response(GtkDialog*, gint response) {
  if (response == GTK_RESPONSE_OK) {
    if (auto opened = system_desktop()->open(uri_); !opened) {
      log::error("the link was not handed over: {}", opened.error().message);
    }
  }
  gtk_widget_destroy(question_);
}

void ExternalLinks::on_destroy(GtkWidget*) {
  // Reached without an answer too, when the window takes the dialog down.
  signals_.disconnect_all();
  question_ = nullptr;
}

}  // namespace capsule::platform::gtk
