#include "platform/web_view.hpp"

#include <memory>
#include <optional>

#include "platform/gtk/drop_handler.hpp"
#include "platform/gtk/gobject.hpp"
#include "platform/gtk/gpu_device.hpp"
#include "platform/gtk/guard.hpp"
#include "platform/gtk/mouse_navigation.hpp"
#include "platform/gtk/web_context.hpp"
#include "platform/gtk/window_native.hpp"

namespace capsule::platform::gtk {

namespace {

// The engine's constructor alone in a frame of its own: WebKit leaks a few blocks in it on every
// run, and the sanitizer build's leak suppressions name this function for them.
[[gnu::noinline]] WebKitWebView* new_engine_view(WebKitWebContext* context,
                                                 WebKitUserContentManager* content_manager,
                                                 WebKitWebsitePolicies* policies) {
  return WEBKIT_WEB_VIEW(g_object_ref_sink(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                   content_manager, "website-policies", policies, nullptr)));
}

}  // namespace

class GtkWebViewImpl final : public WebView {
 public:
  GtkWebViewImpl(GtkWindowImpl& window, WebViewOptions options);
  ~GtkWebViewImpl() override;

  void load_url(const std::string& url) override { webkit_web_view_load_uri(view_, url.c_str()); }
  void reload() override { webkit_web_view_reload(view_); }
  std::string url() const override {
    // The URI is null before content has begun loading.
    const char* uri = webkit_web_view_get_uri(view_);
    return uri ? uri : "";
  }
  void evaluate_script(const std::string& source) override {
    webkit_web_view_evaluate_javascript(view_, source.data(), static_cast<gssize>(source.size()),
                                        nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  void evaluate_script_for_value(const std::string& source,
                                 std::function<void(Result<std::string>)> done) override;
  void execute_editing_command(EditingCommand command) override;
  void focus() override { gtk_widget_grab_focus(GTK_WIDGET(view_)); }

 private:
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType,
                                   gpointer self);
  static GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer);
  static gboolean on_permission_request(WebKitWebView*, WebKitPermissionRequest*, gpointer);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent, gpointer self);
  static void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason,
                                        gpointer self);
  static void on_script_message(WebKitUserContentManager*, WebKitJavascriptResult*,
                                gpointer handler);
  static void on_script_value(GObject* view, GAsyncResult* result, gpointer done);

  WebViewOptions options_;
  WebKitWebView* view_ = nullptr;  // a reference of our own
  GObjectPtr<WebKitUserContentManager> content_manager_;
  std::vector<std::unique_ptr<ScriptMessageHandler>> message_handlers_;
  std::vector<std::pair<gpointer, gulong>> handlers_;
  std::optional<DropHandler> drop_handler_;
  std::optional<MouseNavigation> mouse_navigation_;
};

GtkWebViewImpl::GtkWebViewImpl(GtkWindowImpl& window, WebViewOptions options)
    : options_(std::move(options)) {
  WebKitWebContext* context = shared_web_context(options_.data_store_name);
  for (const CustomScheme& scheme : options_.schemes) register_scheme(context, scheme.name);

  content_manager_.reset(webkit_user_content_manager_new());
  for (const std::string& source : options_.initialization_scripts) {
    WebKitUserScript* script =
        webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content_manager_.get(), script);
    webkit_user_script_unref(script);
  }
  for (ScriptMessageHandler& handler : options_.message_handlers) {
    auto& owned =
        message_handlers_.emplace_back(std::make_unique<ScriptMessageHandler>(std::move(handler)));
    const std::string signal = "script-message-received::" + owned->name;
    handlers_.emplace_back(content_manager_.get(),
                           g_signal_connect(content_manager_.get(), signal.c_str(),
                                            G_CALLBACK(on_script_message), owned.get()));
    webkit_user_content_manager_register_script_message_handler(content_manager_.get(),
                                                                owned->name.c_str());
  }

  GObjectPtr<WebKitWebsitePolicies> policies(
      webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr));
  view_ = new_engine_view(context, content_manager_.get(), policies.get());

  WebKitSettings* settings = webkit_web_view_get_settings(view_);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
  webkit_settings_set_enable_tabs_to_links(settings, TRUE);
  // Without a GPU the engine composites and rasterizes through a software GL, which costs
  // several CPU-seconds and about 100 MiB more than painting on the CPU. With one, keep
  // the engine's accelerated default.
  static const bool gpu = has_gpu_device();
  if (!gpu) {
    webkit_settings_set_hardware_acceleration_policy(settings,
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  if (options_.user_agent) webkit_settings_set_user_agent(settings, options_.user_agent->c_str());
#ifdef CAPSULE_MOCK_CAPTURE_DEVICES
  webkit_settings_set_enable_mock_capture_devices(settings, TRUE);
#endif

  attach_scheme_handlers(view_, std::move(options_.schemes));
  auto connect = [&](const char* signal, GCallback callback) {
    handlers_.emplace_back(view_, g_signal_connect(view_, signal, callback, this));
  };
  connect("decide-policy", G_CALLBACK(on_decide_policy));
  connect("create", G_CALLBACK(on_create));
  connect("permission-request", G_CALLBACK(on_permission_request));
  connect("load-changed", G_CALLBACK(on_load_changed));
  connect("web-process-terminated", G_CALLBACK(on_web_process_terminated));
  if (options_.on_drag) drop_handler_.emplace(GTK_WIDGET(view_), options_.on_drag);
  mouse_navigation_.emplace(view_);

  window.adopt_content(GTK_WIDGET(view_));
  load_url(options_.url);
}

GtkWebViewImpl::~GtkWebViewImpl() {
  drop_handler_.reset();
  mouse_navigation_.reset();
  for (auto [instance, id] : handlers_) {
    if (g_signal_handler_is_connected(instance, id)) g_signal_handler_disconnect(instance, id);
  }
  for (const auto& handler : message_handlers_) {
    webkit_user_content_manager_unregister_script_message_handler(content_manager_.get(),
                                                                  handler->name.c_str());
  }
  detach_scheme_handlers(view_);
  g_object_unref(view_);
}

void GtkWebViewImpl::execute_editing_command(EditingCommand command) {
  const char* name = WEBKIT_EDITING_COMMAND_COPY;
  switch (command) {
    case EditingCommand::undo:
      name = WEBKIT_EDITING_COMMAND_UNDO;
      break;
    case EditingCommand::redo:
      name = WEBKIT_EDITING_COMMAND_REDO;
      break;
    case EditingCommand::cut:
      name = WEBKIT_EDITING_COMMAND_CUT;
      break;
    case EditingCommand::copy:
      name = WEBKIT_EDITING_COMMAND_COPY;
      break;
    case EditingCommand::paste:
      name = WEBKIT_EDITING_COMMAND_PASTE;
      break;
    case EditingCommand::select_all:
      name = WEBKIT_EDITING_COMMAND_SELECT_ALL;
      break;
  }
  webkit_web_view_execute_editing_command(view_, name);
}

gboolean GtkWebViewImpl::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                          WebKitPolicyDecisionType type, gpointer self) {
  auto* view = static_cast<GtkWebViewImpl*>(self);
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION: {
      WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
          WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
      const bool allowed = guarded([&] {
        return !view->options_.allow_navigation || view->options_.allow_navigation(uri ? uri : "");
      });
      if (allowed) {
        webkit_policy_decision_use(decision);
      } else {
        webkit_policy_decision_ignore(decision);
      }
      return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
      // Content the engine cannot show is still shown as a navigation: nothing is saved.
      webkit_policy_decision_use(decision);
      return TRUE;
    default:
      return FALSE;
  }
}

GtkWidget* GtkWebViewImpl::on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) {
  // No new windows: window.open gives null and the request comes to nothing.
  return nullptr;
}

gboolean GtkWebViewImpl::on_permission_request(WebKitWebView*, WebKitPermissionRequest* request,
                                               gpointer) {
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

void GtkWebViewImpl::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  auto* view = static_cast<GtkWebViewImpl*>(self);
  if (event != WEBKIT_LOAD_FINISHED || !view->options_.page_loaded) return;
  guarded([&] { view->options_.page_loaded(view->url()); });
}

void GtkWebViewImpl::on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason,
                                               gpointer self) {
  auto* view = static_cast<GtkWebViewImpl*>(self);
  if (view->options_.web_process_terminated) guarded(view->options_.web_process_terminated);
}

using ValueCallback = std::function<void(Result<std::string>)>;

void GtkWebViewImpl::evaluate_script_for_value(const std::string& source, ValueCallback done) {
  // The engine keeps the view alive until the callback has run, whatever happens to us.
  webkit_web_view_evaluate_javascript(view_, source.data(), static_cast<gssize>(source.size()),
                                      nullptr, nullptr, nullptr, on_script_value,
                                      new ValueCallback(std::move(done)));
}

void GtkWebViewImpl::on_script_value(GObject* view, GAsyncResult* result, gpointer done) {
  const std::unique_ptr<ValueCallback> callback(static_cast<ValueCallback*>(done));
  guarded([&] {
    GError* raw_error = nullptr;
    GObjectPtr<JSCValue> value(
        webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &raw_error));
    const GErrorPtr error(raw_error);
    if (!value) {
      (*callback)(make_error(error ? error->message : "the script gave no value"));
      return;
    }
    const GCharPtr json(jsc_value_to_json(value.get(), 0));
    if (!json) {
      (*callback)(make_error("the script's value has no JSON form"));
      return;
    }
    (*callback)(std::string(json.get()));
  });
}

void GtkWebViewImpl::on_script_message(WebKitUserContentManager*, WebKitJavascriptResult* result,
                                       gpointer handler) {
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!jsc_value_is_string(value)) return;
  GCharPtr text(jsc_value_to_string(value));
  guarded([&] { static_cast<ScriptMessageHandler*>(handler)->on_message(text.get()); });
}

}  // namespace capsule::platform::gtk

namespace capsule::platform {

Result<std::unique_ptr<WebView>> WebView::create(Window& window, WebViewOptions options) {
  auto* native = dynamic_cast<gtk::GtkWindowImpl*>(&window);
  if (!native) return make_error("the window does not belong to this platform");
  return std::unique_ptr<WebView>(new gtk::GtkWebViewImpl(*native, std::move(options)));
}

}  // namespace capsule::platform
