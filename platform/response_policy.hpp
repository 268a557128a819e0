#pragma once

#include <string_view>

// Which frame responses the web view shows: plain rules, with no toolkit in them.
namespace capsule::platform {

// Whether a Content-Disposition value asks for a download: every type but "inline" does, as
// recipients treat unknown types like "attachment". An empty value asks for nothing.
bool is_attachment(std::string_view content_disposition);

// A frame shows a response only when it is not an attachment and the engine can show its type;
// anything else is ignored, so the frame keeps its document and nothing is saved.
bool shows_response(std::string_view content_disposition, bool type_is_shown);

}  // namespace capsule::platform
