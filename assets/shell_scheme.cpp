/*
 * Turns a shell-scheme request into a response: the URL is cut down to a path, lookup finds the
 * asset, and its parts are moved into the response.
 */
#include "assets/shell_scheme.hpp"

namespace capsule::assets {

std::string request_path(std::string_view url) {
  url = url.substr(0, url.find_first_of("?#"));
  if (!url.starts_with(kShellOrigin)) return {};
  return std::string(url.substr(kShellOrigin.size()));
}

HttpResponse serve_shell_request(const AssetStore& store, const HttpRequest& request,
                                 std::string_view window_origin) {
  HttpResponse response;
  // Added before the lookup so that the error response carries it too.
  response.headers.add("Access-Control-Allow-Origin", std::string(window_origin));
  auto asset = lookup(store, request_path(request.url));
  if (!asset) {
    response.status = 500;
    response.headers.add("Content-Type", "text/plain");
    response.body = asset.error().message;
    return response;
  }
  response.status = 200;
  response.headers.add("Content-Type", std::move(asset->mime_type));
  if (asset->content_security_policy) {
    response.headers.add("Content-Security-Policy", std::move(*asset->content_security_policy));
  }
  response.body = std::move(asset->bytes);
  return response;
}

}  // namespace capsule::assets
