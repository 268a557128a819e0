#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/result.hpp"
#include "plugin_api/invoke_request.hpp"
#include "plugin_api/json_view.hpp"

namespace capsule::plugin_api {

// Reads one argument from its JSON value; the error is the reader's message. A type of the
// host's own (an event target) has its reader beside it.
template <class T>
Result<T> read_argument(JsonView value);

template <>
Result<std::uint32_t> read_argument(JsonView value);
template <>
Result<std::string> read_argument(JsonView value);
// The value as nlohmann's reader builds it, for a plugin that keeps or changes it.
template <>
Result<nlohmann::json> read_argument(JsonView value);
// The view itself: valid while the call lives.
template <>
Result<JsonView> read_argument(JsonView value);

// A command's arguments: the top-level keys of the call's JSON payload, read where the check
// left them.
class CommandArgs {
 public:
  CommandArgs(std::string_view command, const InvokeBody& body) : command_(command), body_(body) {}

  // The argument's JSON value, or the error for a missing key, an unnamed
  // argument, or a call that carried raw bytes.
  Result<JsonView> value(std::string_view key) const;
  // Nothing when the key is absent or null.
  Result<std::optional<JsonView>> optional_value(std::string_view key) const;

  template <class T>
  Result<T> required(std::string_view key) const {
    auto found = value(key);
    if (!found) return found.error();
    return typed<T>(key, *found);
  }

  template <class T>
  Result<std::optional<T>> optional(std::string_view key) const {
    auto found = optional_value(key);
    if (!found) return found.error();
    if (!*found) return std::optional<T>();
    auto typed_value = typed<T>(key, **found);
    if (!typed_value) return typed_value.error();
    return std::optional<T>(std::move(*typed_value));
  }

 private:
  template <class T>
  Result<T> typed(std::string_view key, JsonView value) const {
    auto read = read_argument<T>(value);
    if (!read) return invalid_args(key, read.error());
    return read;
  }

  Error invalid_args(std::string_view key, const Error& reason) const;
  Error bytes_payload(std::string_view key) const;
  std::optional<JsonView> lookup(std::string_view key) const;

  std::string_view command_;
  const InvokeBody& body_;
};

}  // namespace capsule::plugin_api
