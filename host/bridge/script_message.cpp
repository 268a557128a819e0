/*
 * Reads a call sent as one JSON message, by one of two routes. usual_request takes the fields from
 * a simdjson parse and leaves the payload in the text, which the request then carries along with
 * the member's name. When it gives nothing, read_script_message builds the whole JSON value and
 * request_from_message reads the fields with full error messages. The fast route reports no errors
 * of its own, and whatever it accepts must come out as the slow route would read it, so a change
 * to the fields or their rules belongs in both.
 */
#include "host/bridge/script_message.hpp"

#include <map>
#include <optional>

#include "host/bridge/page_json.hpp"
#include "host/bridge/sized_json_parser.hpp"
#include "plugin_api/json_value.hpp"

namespace capsule::bridge {

namespace {

using nlohmann::json;

// Adds where the fault lies: a header named X with a wrong value ends in "in field `headers.X`".
Error in_field(const Error& error, std::string_view field) {
  return make_error(error.message + " in field `" + std::string(field) + "`");
}

Result<const json*> member(const json& object, const char* field) {
  const auto it = object.find(field);
  if (it == object.end()) return make_error("missing field `" + std::string(field) + "`");
  // Points into object, so it is good only while object lives and that member is not moved or
  // erased.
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
  // Only the type is checked; the flag's value is not used or passed on.
  const json* blocked = present_member(*options, "customProtocolIpcBlocked");
  if (blocked != nullptr && !blocked->is_boolean()) {
    return in_field(json_value::invalid_type(*blocked, "a boolean"), "customProtocolIpcBlocked");
  }
  return headers;
}

// The order of the checks decides which error a message with several faults gets. object is taken
// by value so that the payload can be moved out of it rather than copied.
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
  // Only presence counts: a null payload passes, and its content is not looked at.
  if (auto payload = member(object, "payload"); !payload) return payload.error();
  auto headers = option_headers(object);
  if (!headers) return headers.error();
  auto key = string_field(object, "__SHELL_INVOKE_KEY__");
  if (!key) return key.error();
  out.invoke_key = std::move(*key);

  // operator[] would insert a missing member, but the check above has shown that payload exists.
  out.body = std::move(object["payload"]);
  out.headers = std::move(*headers);
  out.url = std::move(caller);
  return out;
}

namespace dom = simdjson::dom;

std::optional<std::uint32_t> u32_of(dom::element value) {
  std::uint64_t number = 0;
  // get_uint64 refuses negative numbers and those written with a fraction, and the second test
  // refuses 4294967296 and up; such a message is left to the slow route.
  if (value.get_uint64().get(number) != simdjson::SUCCESS || number > UINT32_MAX) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(number);
}

std::optional<std::string> string_of(dom::element value) {
  std::string_view text;
  if (value.get_string().get(text) != simdjson::SUCCESS) return std::nullopt;
  // Copied, because the view points into the parser's storage, which ends with usual_request.
  return std::string(text);
}

// Absent or null, as present_member sees it.
bool is_absent(std::optional<dom::element> value) { return !value || value->is_null(); }

// Headers as option_headers makes them: the last value of a repeated name, in name order.
std::optional<HttpHeaders> usual_headers(std::optional<dom::element> options) {
  HttpHeaders headers;
  if (is_absent(options)) return headers;
  dom::object fields;
  if (options->get_object().get(fields) != simdjson::SUCCESS) return std::nullopt;
  // Remembered rather than read inside the loop, so that a later repeat replaces an earlier one
  // before its type is checked.
  std::optional<dom::element> map;
  std::optional<dom::element> blocked;
  for (const auto field : fields) {
    if (field.key == "headers") map = field.value;
    if (field.key == "customProtocolIpcBlocked") blocked = field.value;
  }
  // A wrong type gives nothing here, and option_headers then words the error.
  if (!is_absent(blocked) && !blocked->is_bool()) return std::nullopt;
  if (is_absent(map)) return headers;
  dom::object entries;
  if (map->get_object().get(entries) != simdjson::SUCCESS) return std::nullopt;
  // nlohmann's object is a sorted map, and this one copies its effect: X=1, A=2, X=3 gives A=2,
  // then X=3.
  std::map<std::string, std::string, std::less<>> by_name;
  for (const auto entry : entries) {
    auto text = string_of(entry.value);
    if (!text) return std::nullopt;
    by_name.insert_or_assign(std::string(entry.key), std::move(*text));
  }
  for (auto& [name, value] : by_name) headers.add(name, std::move(value));
  return headers;
}

// The fields of a message whose every field is as the page's bridge writes it, but for the
// payload, which stays in the message's text; nothing for any other message, including every
// one that request_from_message refuses. The last of a repeated field counts, as in the
// reader's value.
std::optional<InvokeRequest> usual_request(std::string_view message) {
  // Owns the storage that the elements below refer to, so it must outlive their last use; out
  // holds only copies.
  SizedJsonParser<kMaxPageJsonDepth> sized(message.size());
  dom::parser* parser = sized.get();
  dom::object object;
  // Getting an object also fails for valid JSON of another kind, such as an array.
  if (parser == nullptr ||
      parser->parse(message.data(), message.size()).get(object) != simdjson::SUCCESS) {
    return std::nullopt;
  }
  std::optional<dom::element> cmd, callback, error, payload, options, key;
  for (const auto field : object) {
    if (field.key == "cmd") cmd = field.value;
    else if (field.key == "callback") callback = field.value;
    else if (field.key == "error") error = field.value;
    else if (field.key == "payload") payload = field.value;
    else if (field.key == "options") options = field.value;
    else if (field.key == "__SHELL_INVOKE_KEY__") key = field.value;
  }
  // options is not in the list because a message may leave it out; usual_headers then returns
  // empty headers.
  if (!cmd || !callback || !error || !payload || !key) return std::nullopt;
  InvokeRequest out;
  auto cmd_text = string_of(*cmd);
  auto callback_id = u32_of(*callback);
  auto error_id = u32_of(*error);
  auto key_text = string_of(*key);
  auto headers = usual_headers(options);
  if (!cmd_text || !callback_id || !error_id || !key_text || !headers) return std::nullopt;
  out.cmd = std::move(*cmd_text);
  out.callback = *callback_id;
  out.error = *error_id;
  out.invoke_key = std::move(*key_text);
  out.headers = std::move(*headers);
  return out;
}

}  // namespace

Result<InvokeRequest> parse_script_message(std::string message, Url caller) {
  // usual_request sees the message only as a view, so when it gives nothing the text is still
  // whole for the second reading.
  if (auto usual = usual_request(message)) {
    usual->url = std::move(caller);
    // The whole message moves into the body, and "payload" tells read_call_json which member to
    // build. No field of the request refers to the old text, so the move is sound.
    usual->body = UnreadJson{std::move(message), "payload"};
    return std::move(*usual);
  }
  // Starts again from the text: this either accepts a message that the fast route passed over or
  // gives the reason for refusing it.
  return read_script_message(message, std::move(caller));
}

// Always builds the full value, so the body it returns is a parsed payload and not UnreadJson.
Result<InvokeRequest> read_script_message(std::string_view message, Url caller) {
  auto object = parse_page_json(message);
  if (!object) return object.error();
  return request_from_message(std::move(*object), std::move(caller));
}

}  // namespace capsule::bridge
