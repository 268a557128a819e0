/*
 * Turns the JSON payload of a command's call into typed arguments. A typed read finds the key's
 * value through value() or optional_value() and hands it to the read_argument specialisation for
 * its type; a reader's error comes back through invalid_args() with key and command named. The
 * pointers given out lead into the call's body, which CommandArgs only refers to, so the body must
 * outlive them.
 */
#include "plugin_api/command_args.hpp"

#include <fmt/format.h>

#include "plugin_api/json_value.hpp"

namespace capsule::bridge {

template <>
Result<std::uint32_t> read_argument(const nlohmann::json& value) {
  return json_value::read_u32(value);
}

template <>
Result<std::string> read_argument(const nlohmann::json& value) {
  return json_value::read_string(value);
}

template <>
Result<nlohmann::json> read_argument(const nlohmann::json& value) {
  return value;
}

const nlohmann::json* CommandArgs::lookup(std::string_view key) const {
  // std::get throws for another alternative, so both callers turn RawBody away first, and an
  // UnreadJson body must have been read by now.
  const auto& object = std::get<nlohmann::json>(body_);
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

Result<const nlohmann::json*> CommandArgs::value(std::string_view key) const {
  if (key.empty()) {
    return make_error(
        fmt::format("command {} has an argument with no name with a non-optional value", command_));
  }
  if (std::holds_alternative<RawBody>(body_)) {
    return make_error(
        fmt::format("command {} expected a value for key {} but the IPC call used a bytes payload",
                    command_, key));
  }
  const auto* found = lookup(key);
  if (found == nullptr) {
    return make_error(fmt::format("command {} missing required key {}", command_, key));
  }
  // A JSON null counts as found here; the type's reader then decides, so a u32 argument fails with
  // "invalid type: null, expected u32".
  return found;
}

Result<const nlohmann::json*> CommandArgs::optional_value(std::string_view key) const {
  if (std::holds_alternative<RawBody>(body_)) {
    return make_error(
        fmt::format("command {} expected a value for key {} but the IPC call used a bytes payload",
                    command_, key));
  }
  const auto* found = key.empty() ? nullptr : lookup(key);
  // An unnamed, absent or null argument all give a null pointer, which optional() turns into an
  // empty optional.
  return found == nullptr || found->is_null() ? nullptr : found;
}

Error CommandArgs::invalid_args(std::string_view key, const Error& reason) const {
  return make_error(
      fmt::format("invalid args `{}` for command `{}`: {}", key, command_, reason.message));
}

}  // namespace capsule::bridge
