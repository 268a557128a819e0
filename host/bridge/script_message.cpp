#include "host/bridge/script_message.hpp"

#include "host/bridge/page_json.hpp"
#include "plugin_api/json_value.hpp"

namespace capsule::bridge {

namespace {

using nlohmann::json;

Error in_field(const Error& error, std::string_view field) {
  return make_error(error.message + " in field `" + std::string(field) + "`");
}

Result<const json*> member(const json& object, const char* field) {
  const auto it = object.find(field);
  if (it == object.end()) return make_error("missing field `" + std::string(field) + "`");
  return &*it;
}

Result<std::string> string_field(const json& object, const char* field) {
  auto value = member(object, field);
  if (!value) return value.error();
  auto text = json_value::read_string(**value);
  if (!text) return in_field(text.error(), field);
  return text;
}

Result<std::uint32_t> u32_field(const json& object, const char* field) {
  auto value = member(object, field);
  if (!value) return value.error();
  auto number = json_value::read_u32(**value);
  if (!number) return in_field(number.error(), field);
  return number;
}

// Null when the member is absent or null.
const json* present_member(const json& object, const char* field) {
  const auto it = object.find(field);
  return it == object.end() || it->is_null() ? nullptr : &*it;
}

// `options` may be absent or null; its `headers` map names to text values.
Result<HttpHeaders> option_headers(const json& object) {
  HttpHeaders headers;
  const json* options = present_member(object, "options");
  if (options == nullptr) return headers;
  if (!options->is_object())
    return in_field(json_value::invalid_type(*options, "a map"), "options");
  if (const json* map = present_member(*options, "headers")) {
    if (!map->is_object()) return in_field(json_value::invalid_type(*map, "a map"), "headers");
    for (const auto& [name, value] : map->items()) {
      auto text = json_value::read_string(value);
      if (!text) return in_field(text.error(), "headers." + name);
      headers.add(name, std::move(*text));
    }
  }
  const json* blocked = present_member(*options, "customProtocolIpcBlocked");
  if (blocked != nullptr && !blocked->is_boolean()) {
    return in_field(json_value::invalid_type(*blocked, "a boolean"), "customProtocolIpcBlocked");
  }
  return headers;
}

Result<InvokeRequest> request_from_message(json object, Url caller) {
  if (!object.is_object()) return json_value::invalid_type(object, "a message map");

  InvokeRequest out;
  auto cmd = string_field(object, "cmd");
  if (!cmd) return cmd.error();
  out.cmd = std::move(*cmd);
  auto callback = u32_field(object, "callback");
  if (!callback) return callback.error();
  out.callback = *callback;
  auto error = u32_field(object, "error");
  if (!error) return error.error();
  out.error = *error;
  if (auto payload = member(object, "payload"); !payload) return payload.error();
  auto headers = option_headers(object);
  if (!headers) return headers.error();
  auto key = string_field(object, "__SHELL_INVOKE_KEY__");
  if (!key) return key.error();
  out.invoke_key = std::move(*key);

  out.body = std::move(object["payload"]);
  out.headers = std::move(*headers);
  out.url = std::move(caller);
  return out;
}

}  // namespace

Result<InvokeRequest> parse_script_message(std::string_view message, Url caller) {
  auto object = parse_page_json(message);
  if (!object) return object.error();
  return request_from_message(std::move(*object), std::move(caller));
}

}  // namespace capsule::bridge
