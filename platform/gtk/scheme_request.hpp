#pragma once

#include "platform/gtk/compat.hpp"
#include "platform/scheme.hpp"

namespace capsule::platform::gtk {

// The request's method, URL and headers; its body is left unread.
HttpRequest read_scheme_request(WebKitURISchemeRequest* request);

// The responder of one request the engine handed us.
SchemeResponder scheme_responder(WebKitURISchemeRequest* request);

}  // namespace capsule::platform::gtk
