#include "platform/web_view.hpp"

#include <memory>
#include <optional>

#include "platform/gtk/context_menu.hpp"
#include "platform/gtk/drop_handler.hpp"
#include "platform/gtk/external_links.hpp"
#include "platform/gtk/gobject.hpp"
#include "platform/gtk/gpu_device.hpp"
#include "platform/gtk/main_frame_loads.hpp"
#include "platform/gtk/main_thread.hpp"
#include "platform/gtk/mouse_navigation.hpp"
#include "platform/gtk/script_dialog.hpp"
#include "platform/gtk/shown_schemes.hpp"
#include "platform/gtk/web_context.hpp"
#include "platform/gtk/window_native.hpp"
#include "platform/gtk/zoom_control.hpp"
#include "platform/guard.hpp"
#include "platform/response_policy.hpp"

namespace capsule::platform {

namespace {

// The engine's constructor alone in a frame of its own: WebKit leaks a few blocks in it on every
// run, and the sanitizer build's leak suppressions name this function for them.
[[gnu::noinline]] WebKitWebView* new_engine_view(WebKitWebContext* context,
                                                 WebKitUserContentManager* content_manager,
                                                 WebKitWebsitePolicies* policies) {
  // A new widget starts with a floating reference. Sinking it gives the caller a reference of its
  // own to adopt; otherwise the container would claim the floating one and both would release it.
  // The three properties can be set only at construction.
  return WEBKIT_WEB_VIEW(g_object_ref_sink(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                   content_manager, "website-policies", policies, nullptr)));
}

// Receives the messages of one script-message handler.
struct MessageReceiver {
  ScriptMessageHandler handler;

  void on_message(WebKitUserContentManager*, WebKitJavascriptResult* result) {
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    // A page can post any JavaScript value, but only strings get through: postMessage("a") reaches
    // the handler, postMessage({a: 1}) is dropped without an answer.
    if (!jsc_value_is_string(value)) return;
    gtk::GCharPtr text(jsc_value_to_string(value));
    handler.on_message(text.get());
  }
};

using ValueCallback = std::function<void(Result<std::string>)>;

// Completes evaluate_script_for_value. The callback was allocated there and is owned here, so it
// is freed on each path out. It receives the value as JSON text or an error.
void on_script_value(GObject* view, GAsyncResult* result, gpointer done) {
  const std::unique_ptr<ValueCallback> callback(static_cast<ValueCallback*>(done));
  guarded([&] {
    GError* raw_error = nullptr;
    auto value = gtk::GObjectRef<JSCValue>::adopt(
        webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &raw_error));
    const gtk::GErrorPtr error(raw_error);
    if (!value) {
      (*callback)(make_error(error ? error->message : "the script gave no value"));
      return;
    }
    // The result is JSON, not plain text: the string a arrives with its quotes, and 1 + 1 arrives
    // as 2. A value such as undefined has no JSON form and ends as an error below.
    const gtk::GCharPtr json(jsc_value_to_json(value.get(), 0));
    if (!json) {
      (*callback)(make_error("the script's value has no JSON form"));
      return;
    }
    (*callback)(std::string(json.get()));
  });
}

}  // namespace

// The engine's view, the content manager that carries its scripts and message handlers, and
// the handlers of its signals.
struct WebView::Native final : gtk::WindowPage {
  Native(Window::Native& owner, WebViewOptions view_options);
  ~Native();
  Native(const Native&) = delete;
  Native& operator=(const Native&) = delete;

  // The engine runs the page's beforeunload and emits "close" once the page may be left; a page
  // that hangs is given up after a moment. The leave question the page may ask is the dialogs'.
  void ask_to_leave(std::function<void(bool leave)> answered) override;
  void answer_leave(bool leave);

  gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                            WebKitPolicyDecisionType type);
  bool allows_navigation(WebKitNavigationAction* action, bool new_window);
  GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*);
  void on_close(WebKitWebView*);
  gboolean on_permission_request(WebKitWebView*, WebKitPermissionRequest* request);
  void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason);

  Window::Native& window;
  WebViewOptions options;
  std::vector<std::string> host_schemes;
  gtk::GObjectRef<WebKitUserContentManager> content_manager;
  gtk::GObjectRef<WebKitWebView> view;
  std::vector<std::unique_ptr<MessageReceiver>> message_receivers;
  gtk::SignalConnections signals;
  std::optional<gtk::DropHandler> drop_handler;
  std::optional<gtk::MouseNavigation> mouse_navigation;
  std::optional<gtk::MainFrameLoads> main_frame_loads;
  std::optional<gtk::ZoomControl> zoom;
  std::optional<gtk::ScriptDialogs> dialogs;
  std::optional<gtk::ExternalLinks> external_links;
  // Those waiting to hear whether the page may be left; none while it is not asked.
  std::vector<std::function<void(bool leave)>> leave_answers;
};

WebView::Native::Native(Window::Native& owner, WebViewOptions view_options)
    : window(owner), options(std::move(view_options)) {
  WebKitWebContext* context = gtk::shared_web_context(options.data_store_name);
  for (const CustomScheme& scheme : options.schemes) {
    gtk::register_scheme(context, scheme.name);
    host_schemes.push_back(scheme.name);
  }

  content_manager =
      gtk::GObjectRef<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
  for (const std::string& source : options.initialization_scripts) {
    WebKitUserScript* script =
        webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content_manager.get(), script);
    webkit_user_script_unref(script);
  }
  for (ScriptMessageHandler& handler : options.message_handlers) {
    MessageReceiver* receiver =
        message_receivers.emplace_back(std::make_unique<MessageReceiver>(std::move(handler))).get();
    const std::string signal = "script-message-received::" + receiver->handler.name;
    signals.connect<&MessageReceiver::on_message>(content_manager.get(), signal.c_str(), receiver);
    webkit_user_content_manager_register_script_message_handler(content_manager.get(),
                                                                receiver->handler.name.c_str());
  }

  auto policies = gtk::GObjectRef<WebKitWebsitePolicies>::adopt(
      webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr));
  view = gtk::GObjectRef<WebKitWebView>::adopt(
      new_engine_view(context, content_manager.get(), policies.get()));

  WebKitSettings* settings = webkit_web_view_get_settings(view.get());
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
  webkit_settings_set_enable_tabs_to_links(settings, TRUE);
  // Without a GPU the engine composites and rasterizes through a software GL, which costs
  // several CPU-seconds and about 100 MiB more than painting on the CPU. With one, keep
  // the engine's accelerated default.
  static const bool gpu = gtk::has_gpu_device();
  if (!gpu) {
    webkit_settings_set_hardware_acceleration_policy(settings,
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  if (options.user_agent) webkit_settings_set_user_agent(settings, options.user_agent->c_str());
#ifdef CAPSULE_MOCK_CAPTURE_DEVICES
  webkit_settings_set_enable_mock_capture_devices(settings, TRUE);
#endif

  gtk::attach_scheme_handlers(view.get(), std::move(options.schemes));
  signals.connect<&Native::on_decide_policy>(view.get(), "decide-policy", this);
  signals.connect<&Native::on_create>(view.get(), "create", this);
  signals.connect<&Native::on_close>(view.get(), "close", this);
  signals.connect<&Native::on_permission_request>(view.get(), "permission-request", this);
  signals.connect<&Native::on_web_process_terminated>(view.get(), "web-process-terminated", this);
  dialogs.emplace(view.get(), window, [this] { answer_leave(false); });
  external_links.emplace(window);
  g_signal_connect(view.get(), "context-menu", G_CALLBACK(gtk::keep_working_context_items),
                   nullptr);
  if (options.on_drag) drop_handler.emplace(GTK_WIDGET(view.get()), options.on_drag);
  mouse_navigation.emplace(view.get());
  main_frame_loads.emplace(view.get(), options);
  zoom.emplace(view.get(),
               std::filesystem::path(gtk::website_data_folder(options.data_store_name)) /
                   "page-zoom");

  window.adopt_content(GTK_WIDGET(view.get()), main_frame_loads->progress_bar(), *this);
  webkit_web_view_load_uri(view.get(), options.url.c_str());
}

WebView::Native::~Native() {
  window.page = nullptr;
  external_links.reset();
  dialogs.reset();
  drop_handler.reset();
  mouse_navigation.reset();
  main_frame_loads.reset();
  zoom.reset();
  signals.disconnect_all();
  for (const auto& receiver : message_receivers) {
    webkit_user_content_manager_unregister_script_message_handler(content_manager.get(),
                                                                  receiver->handler.name.c_str());
  }
  gtk::detach_scheme_handlers(view.get());
  // Its web process ends with it. Left to notice on its own that this process has gone, it
  // would outlive the D-Bus proxies its sandbox reaches the accessibility bus through, which
  // end with this process, and report their loss on our standard error.
  webkit_web_view_terminate_web_process(view.get());
}

gboolean WebView::Native::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                           WebKitPolicyDecisionType type) {
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION: {
      WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
          WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      if (allows_navigation(action, type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)) {
        webkit_policy_decision_use(decision);
      } else {
        webkit_policy_decision_ignore(decision);
      }
      return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
      // Nothing is ever saved; what the frame cannot show leaves its document in place.
      auto* response_decision = WEBKIT_RESPONSE_POLICY_DECISION(decision);
      WebKitURIResponse* response = webkit_response_policy_decision_get_response(response_decision);
      SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response);
      const char* disposition =
          headers ? soup_message_headers_get_one(headers, "Content-Disposition") : nullptr;
      if (shows_response(
              disposition ? disposition : "",
              webkit_response_policy_decision_is_mime_type_supported(response_decision))) {
        if (webkit_response_policy_decision_is_main_frame_main_resource(response_decision)) {
          main_frame_loads->showing(webkit_response_policy_decision_get_request(response_decision),
                                    response);
        }
        webkit_policy_decision_use(decision);
      } else {
        webkit_policy_decision_ignore(decision);
      }
      return TRUE;
    }
    default:
      return FALSE;
  }
}

bool WebView::Native::allows_navigation(WebKitNavigationAction* action, bool new_window) {
  const char* request_uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string uri = request_uri ? request_uri : "";
  if (options.allow_navigation && !guarded([&] { return options.allow_navigation(uri); })) {
    return false;
  }
  // New windows come to nothing whatever their scheme (on_create).
  if (new_window) return true;
  const char* scheme = g_uri_peek_scheme(uri.c_str());
  if (gtk::frame_can_show(scheme ? scheme : "", host_schemes)) return true;
  // The frame keeps its document; a link the user followed may go to the desktop instead.
  if (webkit_navigation_action_is_user_gesture(action)) external_links->offer(uri);
  return false;
}

GtkWidget* WebView::Native::on_create(WebKitWebView*, WebKitNavigationAction*) {
  // No new windows: window.open gives null and the request comes to nothing.
  return nullptr;
}

void WebView::Native::ask_to_leave(std::function<void(bool leave)> answered) {
  const bool asked = !leave_answers.empty();
  // A dialog of the page's on screen is no reason to stay: it ends as cancelled. The leave
  // question of a close on its way is the answer this one waits for too.
  if (!asked) dialogs->cancel_shown();
  leave_answers.push_back(std::move(answered));
  if (asked) return;
  dialogs->set_leaving(true);
  webkit_web_view_try_close(view.get());
}

void WebView::Native::answer_leave(bool leave) {
  if (leave_answers.empty()) return;
  dialogs->set_leaving(false);
  for (const auto& answered : std::exchange(leave_answers, {})) answered(leave);
}

void WebView::Native::on_close(WebKitWebView*) {
  // Also the page's own window.close(), which closes nothing.
  answer_leave(true);
}

// Grants microphone and camera requests without asking the user. Screen capture and other kinds of
// request return FALSE, which leaves them to WebKit's default, a denial.
gboolean WebView::Native::on_permission_request(WebKitWebView*, WebKitPermissionRequest* request) {
  if (!WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) return FALSE;
  auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
  if (webkit_user_media_permission_is_for_display_device(media)) return FALSE;
  if (!webkit_user_media_permission_is_for_audio_device(media) &&
      !webkit_user_media_permission_is_for_video_device(media)) {
    return FALSE;
  }
  webkit_permission_request_allow(request);
  return TRUE;
}

void WebView::Native::on_web_process_terminated(WebKitWebView*,
                                                WebKitWebProcessTerminationReason reason) {
  // A page without its process has nothing to lose.
  answer_leave(true);
  // Ended on purpose, by a reload that loads the page again in a new process.
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  if (options.web_process_terminated) options.web_process_terminated();
}

Result<std::unique_ptr<WebView>> WebView::create(Window& window, WebViewOptions options) {
  gtk::require_main_thread();
  return std::unique_ptr<WebView>(
      new WebView(std::make_unique<Native>(*window.native_, std::move(options))));
}

WebView::WebView(std::unique_ptr<Native> native) : native_(std::move(native)) {}

// Defined here, where Native is a complete type, as the unique_ptr needs in order to delete it.
// The thread check runs before that deletion.
WebView::~WebView() { gtk::require_main_thread(); }

void WebView::load_url(const std::string& url) {
  gtk::require_main_thread();
  webkit_web_view_load_uri(native_->view.get(), url.c_str());
}

void WebView::reload() {
  gtk::require_main_thread();
  webkit_web_view_reload(native_->view.get());
}

void WebView::show_in_place(const std::string& html, const std::string& url) {
  gtk::require_main_thread();
  native_->main_frame_loads->show_in_place(html, url);
}

// During a load this may already be the address being loaded, before the page has changed; empty
// when the view has no address yet.
std::string WebView::url() const {
  gtk::require_main_thread();
  const char* uri = webkit_web_view_get_uri(native_->view.get());
  return uri ? uri : "";
}

std::string WebView::committed_url() const {
  gtk::require_main_thread();
  return native_->main_frame_loads->committed_url();
}

bool WebView::load_pending() const {
  gtk::require_main_thread();
  return native_->main_frame_loads->load_pending();
}

// No callback is given, so the script's value and its errors are dropped. The null world name runs
// it in the page's own world, where it sees the page's globals.
void WebView::evaluate_script(const std::string& source) {
  gtk::require_main_thread();
  webkit_web_view_evaluate_javascript(native_->view.get(), source.data(),
                                      static_cast<gssize>(source.size()), nullptr, nullptr, nullptr,
                                      nullptr, nullptr);
}

// `done` runs later from the main loop, possibly after this WebView is destroyed, so it must not
// count on the object still being there.
void WebView::evaluate_script_for_value(const std::string& source, ValueCallback done) {
  gtk::require_main_thread();
  // The engine keeps the view alive until the callback has run, whatever happens to us.
  webkit_web_view_evaluate_javascript(native_->view.get(), source.data(),
                                      static_cast<gssize>(source.size()), nullptr, nullptr, nullptr,
                                      on_script_value, new ValueCallback(std::move(done)));
}

void WebView::focus() {
  gtk::require_main_thread();
  gtk_widget_grab_focus(GTK_WIDGET(native_->view.get()));
}

}  // namespace capsule::platform
