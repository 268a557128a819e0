/*
 * Packs results and errors into the InvokeResponse variant, with JSON already serialised to text.
 * Error texts have invalid UTF-8 replaced so that they can still be written, while a successful
 * nlohmann value is written strictly.
 */
#include "plugin_api/invoke_response.hpp"

#include "plugin_api/json_text.hpp"
#include "plugin_api/json_value.hpp"

namespace capsule::plugin_api {

namespace {
// Error texts may quote bytes of the page's input; they are never refused.
std::string dump_lossy(const nlohmann::json& value) {
  return write_json(value, nlohmann::json::error_handler_t::replace);
}
}  // namespace

InvokeResponse error_response(std::string_view message) {
  return InvokeError{json_value::quote(message)};
}

InvokeResponse error_value_response(const nlohmann::json& value) {
  return InvokeError{dump_lossy(value)};
}

InvokeResponse ok_response(const nlohmann::json& value) {
  // write_json() throws under its default strict handler; the exception's text then becomes the
  // reply.
  try {
    return ResponseBody::json_text(write_json(value));
  } catch (const nlohmann::json::exception& e) {
    return error_response(e.what());
  }
}

InvokeResponse ok_response(JsonView value) { return ResponseBody::json_text(value.to_json()); }

InvokeResponse raw_response(std::string bytes) { return ResponseBody::raw(std::move(bytes)); }

}  // namespace capsule::plugin_api
