#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "base/http.hpp"
#include "base/url.hpp"

namespace capsule::bridge {

// Bytes a call carried as application/octet-stream.
struct RawBody {
  std::string bytes;
  friend bool operator==(const RawBody&, const RawBody&) = default;
};

// JSON text of a call, checked but not yet read. The bridge reads it once the call is admitted,
// before a plugin sees the call, so that a refused call costs no reading. With a member name the
// call's JSON is that member of the object in the text (a message's payload, left in its
// message rather than written out again).
struct UnreadJson {
  std::string text;
  std::string member;
};

using InvokeBody = std::variant<nlohmann::json, RawBody, UnreadJson>;

// A page's call in native form, as either transport delivers it.
struct InvokeRequest {
  std::string cmd;
  std::uint32_t callback = 0;
  std::uint32_t error = 0;
  // The Origin header (scheme transport) or the web view's URI (fallback).
  Url url;
  InvokeBody body;
  HttpHeaders headers;
  std::string invoke_key;
};

}  // namespace capsule::bridge
