#pragma once

#include <memory>

#include "platform/gtk/compat.hpp"
#include "platform/web_view.hpp"

namespace capsule::platform::gtk {

HttpRequest read_scheme_request(WebKitURISchemeRequest* request);

std::unique_ptr<SchemeResponder> make_scheme_responder(WebKitURISchemeRequest* request);

}  // namespace capsule::platform::gtk
