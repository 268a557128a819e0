/*
 * Turns one JSON message from the page into a call. The text is parsed once, and the helpers read
 * the fields through views into that document, each returning an error that names the field at
 * fault. Once every field has been read, the document itself moves into the call, with the payload
 * marked as its JSON.
 */
#include "host/bridge/script_message.hpp"

#include <map>
#include <optional>

#include "host/bridge/page_json.hpp"
#include "plugin_api/json_value.hpp"

namespace capsule::host::bridge {

namespace {

// Keeps the reader's message and adds the place: a bad callback id ends in "in field `callback`".
Error in_field(const Error& error, std::string_view field) {
  return make_error(error.message + " in field `" + std::string(field) + "`");
}

// Only absence is an error here. A null member is returned like any other, so a null payload is
// accepted, while a null `cmd` is left to read_string.
Result<plugin_api::JsonView> member(plugin_api::JsonView object, const char* field) {
  auto found = object.member(field);
  if (!found) return make_error("missing field `" + std::string(field) + "`");
  return *found;
}

Result<std::string> string_field(plugin_api::JsonView object, const char* field) {
  auto value = member(object, field);
  if (!value) return value.error();
  auto text = plugin_api::json_value::read_string(*value);
  if (!text) return in_field(text.error(), field);
  return text;
}

Result<std::uint32_t> u32_field(plugin_api::JsonView object, const char* field) {
  auto value = member(object, field);
  if (!value) return value.error();
  auto number = plugin_api::json_value::read_u32(*value);
  if (!number) return in_field(number.error(), field);
  return number;
}

// Nothing when the member is absent or null.
std::optional<plugin_api::JsonView> present_member(plugin_api::JsonView object, const char* field) {
  auto found = object.member(field);
  if (found && found->is_null()) found.reset();
  return found;
}

// `headers` maps names to text values: in name order, the last value of a repeated name, as
// the reader's map holds them.
Result<HttpHeaders> headers_of(plugin_api::JsonView map) {
  // The keys are views into the document, which outlives this map. With "b", "a", "b" the result
  // is "a", then the second "b". An overwritten value is never read, so its type does not matter.
  std::map<std::string_view, plugin_api::JsonView> by_name;
  for (const plugin_api::JsonMember entry : map.members())
    by_name.insert_or_assign(entry.key, entry.value);
  HttpHeaders headers;
  for (const auto& [name, value] : by_name) {
    auto text = plugin_api::json_value::read_string(value);
    if (!text) return in_field(text.error(), "headers." + std::string(name));
    headers.add(std::string(name), std::move(*text));
  }
  return headers;
}

// `options` may be absent or null.
Result<HttpHeaders> option_headers(plugin_api::JsonView object) {
  const auto options = present_member(object, "options");
  // No options means no headers, not an error.
  if (!options) return HttpHeaders();
  if (options->type() != plugin_api::JsonView::Type::object) {
    return in_field(plugin_api::json_value::invalid_type(*options, "a map"), "options");
  }
  HttpHeaders headers;
  if (const auto map = present_member(*options, "headers")) {
    if (map->type() != plugin_api::JsonView::Type::object) {
      return in_field(plugin_api::json_value::invalid_type(*map, "a map"), "headers");
    }
    auto read = headers_of(*map);
    if (!read) return read.error();
    headers = std::move(*read);
  }
  // Only the type is checked, and a wrong one refuses the whole message; the value itself has no
  // effect on the result.
  const auto blocked = present_member(*options, "customProtocolIpcBlocked");
  if (blocked && blocked->type() != plugin_api::JsonView::Type::boolean) {
    return in_field(plugin_api::json_value::invalid_type(*blocked, "a boolean"),
                    "customProtocolIpcBlocked");
  }
  return headers;
}

}  // namespace

Result<plugin_api::InvokeRequest> parse_script_message(const std::string& message, Url caller) {
  auto document = parse_page_json(message);
  if (!document) return document.error();
  const plugin_api::JsonView object = document->value();
  // Valid JSON may also be an array or a scalar, so this comes before any member lookup.
  if (object.type() != plugin_api::JsonView::Type::object) {
    return plugin_api::json_value::invalid_type(object, "a message map");
  }

  // The order of these reads decides which error the page sees when several fields are wrong:
  // `cmd`, `callback`, `error`, `payload`, `options`, then the key.
  plugin_api::InvokeRequest out;
  auto cmd = string_field(object, "cmd");
  if (!cmd) return cmd.error();
  out.cmd = std::move(*cmd);
  auto callback = u32_field(object, "callback");
  if (!callback) return callback.error();
  out.callback = *callback;
  auto error = u32_field(object, "error");
  if (!error) return error.error();
  out.error = *error;
  auto payload = member(object, "payload");
  if (!payload) return payload.error();
  auto headers = option_headers(object);
  if (!headers) return headers.error();
  auto key = string_field(object, "__SHELL_INVOKE_KEY__");
  if (!key) return key.error();
  out.invoke_key = std::move(*key);

  // This gives the document away, so it must follow the last field read. The strings and headers
  // taken above are copies of their own, and `payload` is the one view still needed.
  out.body = std::move(*document).carrying(*payload);
  out.headers = std::move(*headers);
  // The URL comes from the host's own argument, so nothing in the message can set the call's
  // origin.
  out.url = std::move(caller);
  return out;
}

}  // namespace capsule::host::bridge
