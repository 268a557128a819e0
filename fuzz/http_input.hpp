#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/http.hpp"

namespace capsule::fuzzing {

// Reads a request from fuzz input laid out like HTTP: the method on the first line, the URL
// on the second, "Name: value" header lines up to an empty line, then the body.
inline HttpRequest request_from_bytes(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto next_line = [&input] {
    const auto end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    return line;
  };
  HttpRequest request;
  request.method = next_line();
  request.url = next_line();
  while (!input.empty()) {
    const std::string_view line = next_line();
    if (line.empty()) break;
    const auto colon = line.find(':');
    std::string_view value = colon == std::string_view::npos ? "" : line.substr(colon + 1);
    if (value.starts_with(' ')) value.remove_prefix(1);
    request.headers.add(std::string(line.substr(0, colon)), std::string(value));
  }
  request.body = input;
  return request;
}

}  // namespace capsule::fuzzing
