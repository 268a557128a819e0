#pragma once

#include <string>
#include <string_view>

#include "assets/asset_store.hpp"
#include "base/http.hpp"

namespace capsule::assets {

inline constexpr std::string_view kShellScheme = "shell";
inline constexpr std::string_view kShellOrigin = "shell://localhost";

// The asset path of a request URL: what follows "shell://localhost", without query or fragment.
// Requests for any other host get the empty path, which is the root.
std::string request_path(std::string_view url);

// Answers a request on the shell scheme, whatever its method: the asset with status 200, or
// status 500 with the lookup error as plain text.
HttpResponse serve_shell_request(const AssetStore& store, const HttpRequest& request,
                                 std::string_view window_origin);

}  // namespace capsule::assets
