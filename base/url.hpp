#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace capsule {

// A URL record of the WHATWG URL Standard. Components are stored already serialised
// (percent-encoded, hosts in their ASCII form), so `href()` only joins them.
struct Url {
  std::string scheme;  // lower case, without the ":"
  std::string username;
  std::string password;
  std::optional<std::string> host;   // a domain, "1.2.3.4", "[v6]", an opaque host or ""
  std::optional<std::uint16_t> port;  // absent when it was omitted or is the scheme's default
  std::vector<std::string> path;      // segments; one element holding the opaque path if opaque
  bool opaque_path = false;
  std::optional<std::string> query;     // without the "?"
  std::optional<std::string> fragment;  // without the "#"

  // http, https, ws, wss, ftp and file.
  bool is_special() const;
  std::string pathname() const;
  std::string href() const;
  // The serialisation of the URL's origin: scheme "://" host [":" port] for the special schemes
  // other than file, the inner URL's origin for a blob URL wrapping an http(s) URL, and "null"
  // (an opaque origin) for everything else, custom schemes included.
  std::string origin() const;

  friend bool operator==(const Url&, const Url&) = default;
};

// The basic URL parser; with `base`, relative input is resolved against it. Input that is no
// URL fails with the reason, such as "relative URL without a base". Invalid UTF-8 in the input
// reads as U+FFFD.
Result<Url> parse_url(std::string_view input, const Url* base = nullptr);

}  // namespace capsule
