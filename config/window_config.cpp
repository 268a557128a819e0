/*
 * Sorts a start-page text into three alternatives by whether it parses as a URL, then by scheme.
 */
#include "config/window_config.hpp"

namespace capsule::config {

WebviewUrl classify_webview_url(std::string_view text) {
  auto url = parse_url(text);
  if (!url) return AppPath{std::string(text)};
  if (url->scheme == "http" || url->scheme == "https") return ExternalUrl{std::move(*url)};
  return CustomProtocolUrl{std::move(*url)};
}

}  // namespace capsule::config
