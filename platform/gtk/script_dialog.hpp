#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/gtk/compat.hpp"
#include "platform/gtk/gobject.hpp"
#include "platform/window.hpp"

namespace capsule::platform::gtk {

// A web view's script dialogs: alert, confirm, prompt and the leave question (beforeunload), in
// dialogs of its window titled with the application's name, where the engine would title them
// with the page's address. The page waits for the answer while the main loop runs on.
//
// From a document's second dialog on, the dialog offers to stop the document's dialogs; once
// stopped, they are answered at once as if cancelled (an alert closed, a confirm false, a prompt
// null, and a leave question lets the page go) until another document replaces it.
class ScriptDialogs {
 public:
  // `window` holds `view`. `stayed` is called when the user chose to stay in a leave question.
  ScriptDialogs(WebKitWebView* view, Window::Native& window, std::function<void()> stayed);
  ScriptDialogs(const ScriptDialogs&) = delete;
  ScriptDialogs& operator=(const ScriptDialogs&) = delete;
  ~ScriptDialogs();

  // Ends the dialogs on screen, as cancelled.
  void cancel_shown();
  // While the page is being left, its dialogs other than the leave question are answered at once
  // as cancelled.
  void set_leaving(bool leaving) { leaving_ = leaving; }

 private:
  struct Shown;

  gboolean on_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog);
  void on_load_changed(WebKitWebView*, WebKitLoadEvent event);
  void show(WebKitScriptDialog* dialog);
  void forget(const Shown* shown);

  Window::Native& window_;
  const std::function<void()> stayed_;
  std::vector<std::unique_ptr<Shown>> shown_;
  unsigned shown_in_document_ = 0;
  bool stopped_ = false;  // the document may show no more dialogs
  bool leaving_ = false;
  SignalConnections signals_;
};

}  // namespace capsule::platform::gtk
