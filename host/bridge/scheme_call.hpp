#pragma once

#include <string>
#include <string_view>

#include "base/http.hpp"
#include "base/result.hpp"
#include "plugin_api/invoke_request.hpp"

namespace capsule::host::bridge {

// The command name carried by an ipc scheme URL ("ipc://localhost/<encoded
// name>"): the path without its leading "/", percent-decoded, non-UTF-8 bytes
// replaced. A bare path ("/<encoded name>") is accepted too.
std::string command_from_url(std::string_view url);

// How a call's body is read.
enum class BodyKind { json, raw };

// A POST of the ipc scheme as its head gives it: the call, whose body has yet to be read.
struct SchemeCall {
  plugin_api::InvokeRequest request;
  BodyKind body = BodyKind::raw;
};

// Reads the head of a POST of the ipc scheme: the command from the URL, and the headers. The
// error text is the reason the page is told; the first failing rule decides it. The body, if
// any, is left alone.
Result<SchemeCall> parse_scheme_head(HttpRequest head);

// A call's body: raw bytes, or checked JSON (an empty body is an empty object) in a document of
// the call's own. The error text is the JSON reader's.
Result<plugin_api::InvokeBody> parse_scheme_body(BodyKind kind, std::string body);

}  // namespace capsule::host::bridge
