#include "host/bridge/caller_origin.hpp"

#include <algorithm>

namespace capsule::host::bridge {

bool is_local_origin(const Url& url, const Url& app_url,
                     std::span<const std::string> custom_schemes) {
  // Equal scheme and host also covers URLs relative to the application's URL,
  // which need the same port besides.
  if (url.scheme == app_url.scheme && url.host == app_url.host) return true;
  return std::find(custom_schemes.begin(), custom_schemes.end(), url.scheme) !=
         custom_schemes.end();
}

Result<Url> parse_caller_url(std::string_view text) {
  thread_local std::string last_text;
  thread_local Url last_url;
  if (!last_text.empty() && text == last_text) return last_url;
  auto url = parse_url(text);
  if (url) {
    last_text = text;
    last_url = *url;
  }
  return url;
}

}  // namespace capsule::host::bridge
