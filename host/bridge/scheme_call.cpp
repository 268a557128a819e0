/*
 * Reads a call of the ipc scheme in two steps, so that the head can be judged before the body is
 * there. The first step takes the command from the URL and the key, origin, callback ids and body
 * kind from the headers, and stops at the first failure. The second turns the body into raw bytes
 * or a JSON document, by the kind the first step found.
 */
#include "host/bridge/scheme_call.hpp"

#include "base/text.hpp"
#include "host/bridge/caller_origin.hpp"
#include "host/bridge/decimal_u32.hpp"
#include "host/bridge/media_type.hpp"
#include "host/bridge/page_json.hpp"

namespace capsule::host::bridge {

namespace {

constexpr std::string_view kOctetStream = "application/octet-stream";
constexpr std::string_view kJson = "application/json";

// Header values the page can only have sent as text: tab and visible ASCII.
bool is_header_text(std::string_view value) {
  for (char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte != '\t' && (byte < 0x20 || byte > 0x7E)) return false;
  }
  return true;
}

// The result is a view, so a caller copies what it keeps.
Result<std::string_view> text_header(const HttpHeaders& headers, std::string_view name) {
  const auto value = headers.get(name);
  if (!value) return make_error("missing " + std::string(name) + " header");
  if (!is_header_text(*value)) {
    return make_error(std::string(name) + " header value must be a string");
  }
  return *value;
}

Result<std::uint32_t> callback_header(const HttpHeaders& headers, std::string_view name) {
  auto text = text_header(headers, name);
  if (!text) return text.error();
  const auto id = parse_decimal_u32(*text);
  if (!id) return make_error(std::string(name) + " header value must be a numeric string");
  return *id;
}

// An absent or non-text header falls back to raw bytes; only a textual value that does not parse
// as a media type is an error.
Result<std::string> content_type(const HttpHeaders& headers) {
  const auto value = headers.get("Content-Type");
  if (!value || !is_header_text(*value)) return std::string(kOctetStream);
  auto essence = media_type_essence(*value);
  if (!essence) return make_error("unknown content type");
  return std::move(*essence);
}

Result<BodyKind> body_kind(const std::string& type) {
  if (type == kOctetStream) return BodyKind::raw;
  if (type == kJson) return BodyKind::json;
  return make_error("content type " + type + " is not implemented");
}

}  // namespace

std::string command_from_url(std::string_view url) {
  if (const auto scheme_end = url.find("://"); scheme_end != std::string_view::npos) {
    url.remove_prefix(scheme_end + 3);
    const auto path_start = url.find('/');
    url = path_start == std::string_view::npos ? std::string_view() : url.substr(path_start);
  }
  url = url.substr(0, url.find_first_of("?#"));
  if (!url.empty() && url.front() == '/') url.remove_prefix(1);
  // Decoding comes last, so an encoded %3F or %2F stays part of the name instead of ending the
  // path or being stripped as its leading slash.
  return utf8_lossy(percent_decode(url));
}

Result<SchemeCall> parse_scheme_head(HttpRequest head) {
  SchemeCall out;
  out.request.cmd = command_from_url(head.url);

  // Only the form of the type is checked here. Whether it is supported is checked after the other
  // headers, so a missing key is reported ahead of an unsupported type.
  auto type = content_type(head.headers);
  if (!type) return type.error();

  auto key = text_header(head.headers, "Shell-Invoke-Key");
  if (!key) return key.error();
  out.request.invoke_key = std::string(*key);

  const auto origin = head.headers.get("Origin");
  if (!origin) return make_error("missing Origin header");
  if (!is_header_text(*origin)) return make_error("Origin header value must be a string");
  auto url = parse_caller_url(*origin);
  if (!url) return make_error("Origin header is not a valid URL");
  out.request.url = std::move(*url);

  auto callback = callback_header(head.headers, "Shell-Callback");
  if (!callback) return callback.error();
  out.request.callback = *callback;
  auto error = callback_header(head.headers, "Shell-Error");
  if (!error) return error.error();
  out.request.error = *error;

  auto kind = body_kind(*type);
  if (!kind) return kind.error();
  out.body = *kind;
  // Moved only now, because the checks above read from these headers.
  out.request.headers = std::move(head.headers);
  return out;
}

Result<plugin_api::InvokeBody> parse_scheme_body(BodyKind kind, std::string body) {
  if (kind == BodyKind::raw) return plugin_api::InvokeBody{plugin_api::RawBody{std::move(body)}};
  // Applies to JSON only; an empty raw body has already been returned as empty.
  if (body.empty()) body = "{}";
  auto document = parse_page_json(body);
  if (!document) return document.error();
  return plugin_api::InvokeBody{std::move(*document)};
}

}  // namespace capsule::host::bridge
