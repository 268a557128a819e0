#pragma once

#include <functional>
#include <memory>

#include "platform/gtk/compat.hpp"
#include "platform/scheme.hpp"

namespace capsule::platform::gtk {

// The request's method, URL and headers; its body is left unread.
HttpRequest read_scheme_request(WebKitURISchemeRequest* request);

// The responder of one request the engine handed us.
SchemeResponder scheme_responder(WebKitURISchemeRequest* request);

// The body of one request the engine handed us, whose stream is not asked for until the body
// is read. Its reader's answer is dropped unless `handler_remains` still holds then.
std::unique_ptr<RequestBody> request_body(WebKitURISchemeRequest* request,
                                          std::function<bool()> handler_remains);

}  // namespace capsule::platform::gtk
