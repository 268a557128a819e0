#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "plugin_api/json_view.hpp"

namespace capsule::plugin_api {

// A successful result: serialised JSON text, or raw bytes.
struct ResponseBody {
  enum class Kind { json, raw };
  Kind kind = Kind::json;
  std::string data;

  static ResponseBody json_text(std::string text) { return {Kind::json, std::move(text)}; }
  static ResponseBody raw(std::string bytes) { return {Kind::raw, std::move(bytes)}; }
  friend bool operator==(const ResponseBody&, const ResponseBody&) = default;
};

// An error value, already serialised as JSON text.
struct InvokeError {
  std::string json;
  friend bool operator==(const InvokeError&, const InvokeError&) = default;
};

using InvokeResponse = std::variant<ResponseBody, InvokeError>;

// A text error reaches the page as a JSON string.
InvokeResponse error_response(std::string_view message);
InvokeResponse error_value_response(const nlohmann::json& value);
// Serialises `value`; a value that cannot be written (a string that is not
// UTF-8) becomes an error that says why.
InvokeResponse ok_response(const nlohmann::json& value);
// Writes a value of the call's JSON as it stands, without building it.
InvokeResponse ok_response(JsonView value);
InvokeResponse raw_response(std::string bytes);

// The transport's way back to the page. Called at most once, from any thread.
using ReplyFn = std::function<void(InvokeResponse)>;

}  // namespace capsule::plugin_api
