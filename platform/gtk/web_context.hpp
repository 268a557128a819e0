#pragma once

#include <string>

#include "platform/gtk/compat.hpp"
#include "platform/web_view.hpp"

namespace capsule::platform::gtk {

// Where the web context named `data_store_name` keeps the website data: a folder of that name
// in the user's data folder.
std::string website_data_folder(const std::string& data_store_name);

// The process's one web context: its persistent data store, the download
// policy and the custom schemes, whose requests are routed to the web view
// that made them.
WebKitWebContext* shared_web_context(const std::string& data_store_name);

// Schemes live on the context; each web view answers its own requests.
void register_scheme(WebKitWebContext* context, const std::string& scheme);
void attach_scheme_handlers(WebKitWebView* view, std::vector<CustomScheme> schemes);
void detach_scheme_handlers(WebKitWebView* view);

}  // namespace capsule::platform::gtk
