/*
 * Turns the arguments of a plugin command into typed values, or into errors that name the command.
 * Required reads go through value() and optional ones through optional_value(). Both turn a bytes
 * payload away before lookup() treats the body as JSON, and the view they find then goes to the
 * read_argument() specialisation for the wanted type.
 */
#include "plugin_api/command_args.hpp"

#include <fmt/format.h>

#include "plugin_api/json_value.hpp"

namespace capsule::plugin_api {

template <>
Result<std::uint32_t> read_argument(JsonView value) {
  return json_value::read_u32(value);
}

template <>
Result<std::string> read_argument(JsonView value) {
  return json_value::read_string(value);
}

template <>
Result<nlohmann::json> read_argument(JsonView value) {
  return value.to_value();
}

template <>
Result<JsonView> read_argument(JsonView value) {
  return value;
}

// Callers rule out RawBody first: std::get throws when the body holds bytes.
std::optional<JsonView> CommandArgs::lookup(std::string_view key) const {
  return std::get<JsonDocument>(body_).value().member(key);
}

Error CommandArgs::bytes_payload(std::string_view key) const {
  return make_error(
      fmt::format("command {} expected a value for key {} but the IPC call used a bytes payload",
                  command_, key));
}

Result<JsonView> CommandArgs::value(std::string_view key) const {
  if (key.empty()) {
    return make_error(
        fmt::format("command {} has an argument with no name with a non-optional value", command_));
  }
  if (std::holds_alternative<RawBody>(body_)) return bytes_payload(key);
  const auto found = lookup(key);
  if (!found) return make_error(fmt::format("command {} missing required key {}", command_, key));
  return *found;
}

Result<std::optional<JsonView>> CommandArgs::optional_value(std::string_view key) const {
  if (std::holds_alternative<RawBody>(body_)) return bytes_payload(key);
  // An empty key counts as absent here, where value() makes it an error.
  auto found = key.empty() ? std::nullopt : lookup(key);
  // {"a":null} and {} thus give the same result.
  if (found && found->is_null()) found.reset();
  return found;
}

Error CommandArgs::invalid_args(std::string_view key, const Error& reason) const {
  return make_error(
      fmt::format("invalid args `{}` for command `{}`: {}", key, command_, reason.message));
}

}  // namespace capsule::plugin_api
