#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/http.hpp"
#include "base/result.hpp"
#include "platform/scheme.hpp"
#include "platform/window.hpp"

namespace capsule::platform {

// The page's window.webkit.messageHandlers.<name>.postMessage.
struct ScriptMessageHandler {
  std::string name;
  // The page posted a string; other message bodies are ignored.
  std::function<void(std::string message)> on_message;
};

struct DragEvent {
  enum class Phase { enter, over, drop, leave };
  Phase phase = Phase::enter;
  std::vector<std::string> paths;  // enter and drop only
  std::int32_t x = 0;              // web view points, origin at its top-left
  std::int32_t y = 0;
};

// The response a main-frame document was committed from; a document that came from no HTTP
// response (a local scheme's, say) has status 0.
struct MainFrameResponse {
  std::string url;     // after any redirects
  std::string method;  // of the request it answered
  int status = 0;
  std::optional<std::string> retry_after;  // the Retry-After header's value
};

// Why a main-frame load showed nothing, in the user's terms.
enum class LoadFailure { no_network, unreachable, certificate, timed_out };

// Every backend's main-frame loads: one not finished by kProgressDelay shows a progress bar,
// and one that has committed nothing by kLoadPatience is stopped and fails as timed_out.
inline constexpr std::chrono::milliseconds kProgressDelay{500};
inline constexpr std::chrono::seconds kLoadPatience{30};

// Every callback is called on the main thread, and never after the web view is gone.
struct WebViewOptions {
  std::string url;
  // Run in this order in every main-frame document before the page's own scripts.
  std::vector<std::string> initialization_scripts;
  // Requests of each scheme from this view go to its handler; a page of any origin may fetch
  // them.
  std::vector<CustomScheme> schemes;
  std::vector<ScriptMessageHandler> message_handlers;
  std::optional<std::string> user_agent;
  // Reverse-DNS name of the persistent website data store. macOS keeps one per application,
  // under its bundle identifier, which the name must be there.
  std::string data_store_name;
  // Present: drags over the view are taken from the engine and reported here.
  std::function<void(DragEvent)> on_drag;
  // Asked for every navigation; false cancels it.
  std::function<bool(const std::string& url)> allow_navigation;
  // The engine's content process died; the view is blank until something loads.
  std::function<void()> web_process_terminated;
  // A main-frame load of `url` failed, or committed nothing within the view's patience and was
  // stopped. Gives the HTML shown in its place, as the document at that URL, or nothing for the
  // engine's own error text.
  std::function<std::optional<std::string>(LoadFailure, const std::string& url)>
      main_frame_failed;
  // A main-frame load from the network started, or its document committed. Pages shown in
  // place of a failed load are not reported.
  std::function<void()> main_frame_started;
  std::function<void(const MainFrameResponse&)> main_frame_committed;
};

// A web view filling a window's content area. Main thread only: every operation checks that
// it is called there.
class WebView {
 public:
  // The backend's engine objects and state; defined by the backend alone.
  struct Native;

  // Loads `options.url` at once. The window must outlive the web view.
  static Result<std::unique_ptr<WebView>> create(Window& window, WebViewOptions options);

  ~WebView();
  WebView(const WebView&) = delete;
  WebView& operator=(const WebView&) = delete;

  void load_url(const std::string& url);
  // Loads the current document's URL again; for a page shown in place of a failed load, the
  // URL that failed.
  void reload();
  // Shows `html` as the document at `url`, in place of what the URL gave; history keeps the
  // URL, so reloading or going back to it loads it afresh.
  void show_in_place(const std::string& html, const std::string& url);
  // The engine's active URL: the next page's once a load has started. Empty before content
  // has begun loading.
  std::string url() const;
  // The URL the main frame's running document was committed with (empty before the first
  // commit), and whether a main-frame load is between its start and its commit.
  std::string committed_url() const;
  bool load_pending() const;
  // Fire and forget; errors of the script stay in the page.
  void evaluate_script(const std::string& source);
  // Gives `done` the script's completion value as JSON text ("true", "[1,2]"), or the
  // reason there is none, once, on a later turn of the main thread.
  void evaluate_script_for_value(const std::string& source,
                                 std::function<void(Result<std::string>)> done);
  void focus();

 private:
  explicit WebView(std::unique_ptr<Native> native);

  std::unique_ptr<Native> native_;
};

}  // namespace capsule::platform
