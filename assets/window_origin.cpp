#include "assets/window_origin.hpp"

#include <fmt/format.h>

namespace capsule::assets {

std::string window_origin(const Url& start_url) {
  // An empty host (as in "file:///") serialises to no origin either.
  if (start_url.scheme == "data" || !start_url.host || start_url.host->empty()) return "null";
  if (!start_url.port) return fmt::format("{}://{}", start_url.scheme, *start_url.host);
  return fmt::format("{}://{}:{}", start_url.scheme, *start_url.host, *start_url.port);
}

}  // namespace capsule::assets
