#include "host/bridge/origin.hpp"

#include <algorithm>

namespace capsule::bridge {

bool is_local_origin(const Url& url, const Url& app_url,
                     std::span<const std::string> custom_schemes) {
  // Equal scheme and host also covers URLs relative to the application's URL,
  // which need the same port besides.
  if (url.scheme == app_url.scheme && url.host == app_url.host) return true;
  return std::find(custom_schemes.begin(), custom_schemes.end(), url.scheme) !=
         custom_schemes.end();
}

}  // namespace capsule::bridge
