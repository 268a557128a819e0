#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "base/http.hpp"
#include "host/bridge/dispatcher.hpp"
#include "platform/scheme.hpp"
#include "plugin_api/webview_handle.hpp"

namespace capsule::host::bridge {

// The scheme and the script-message handler that carry calls from the page.
inline constexpr std::string_view kIpcScheme = "ipc";
inline constexpr std::string_view kIpcMessageHandler = "ipc";

// Only POST requests to the scheme carry a call, in a body of at most 64 MiB.
inline constexpr std::size_t kIpcBodyLimit = std::size_t{64} << 20;

// A request of the ipc scheme. `webview` is null when the requesting web view
// is gone. The call is judged from the request's head: the body of an admitted call is read,
// and that of any other is let go unread. The request is answered before this returns, once
// its body has come, or later from a worker thread; a call with a wrong invoke key is
// dropped, and its responder then finishes it with a network error.
void handle_scheme_request(const Dispatcher& dispatcher, HttpRequest request,
                           std::unique_ptr<platform::RequestBody> body,
                           std::shared_ptr<plugin_api::WebviewHandle> webview,
                           platform::SchemeResponder responder);

// A string message of the script-message handler "ipc". Messages for a web view
// that is gone (null) are dropped; malformed ones, and those message_caller refuses, are
// reported in the page's console.
void handle_script_message(const Dispatcher& dispatcher, std::string message,
                           std::shared_ptr<plugin_api::WebviewHandle> webview);

}  // namespace capsule::host::bridge
