#include "host/recovery/failed_site.hpp"

#include "base/url.hpp"

namespace capsule::host {

std::optional<std::string> failed_site(std::string_view url, std::string_view service_url) {
  const auto failed = parse_url(url);
  if (!failed || !failed->host || failed->host->empty()) return std::nullopt;
  const auto service = parse_url(service_url);
  if (service && service->origin() == failed->origin()) return std::nullopt;
  return *failed->host;
}

}  // namespace capsule::host
