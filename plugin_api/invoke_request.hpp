#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "base/http.hpp"
#include "base/url.hpp"
#include "plugin_api/json_document.hpp"

namespace capsule::plugin_api {

// Bytes a call carried as application/octet-stream.
struct RawBody {
  std::string bytes;
  friend bool operator==(const RawBody&, const RawBody&) = default;
};

// A call's payload: checked JSON in a document of the call's own, or raw bytes.
using InvokeBody = std::variant<JsonDocument, RawBody>;

// A page's call in native form, as either transport delivers it. Move-only, as its body is.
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

}  // namespace capsule::plugin_api
