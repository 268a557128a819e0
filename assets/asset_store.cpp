#include "assets/asset_store.hpp"

#include <array>

#include <fmt/format.h>

#include "assets/brotli_stream.hpp"
#include "assets/mime.hpp"
#include "base/log.hpp"
#include "base/text.hpp"

namespace capsule::assets {

namespace {

// The name the path stands for: decoded, without one trailing and one leading "/".
std::string asset_name(std::string_view path) {
  if (path.ends_with('/')) path.remove_suffix(1);
  std::string decoded = utf8_lossy(percent_decode(path));
  if (decoded.empty()) return "index.html";
  if (decoded.starts_with('/')) decoded.erase(0, 1);
  return decoded;
}

std::string key_for(const std::string& candidate) {
  return candidate.starts_with('/') ? candidate : "/" + candidate;
}

void log_fallback(std::size_t attempt, const std::string& name) {
  switch (attempt) {
    case 1: log::debug("Asset `{}` not found; fallback to {}.html", name, name); break;
    case 2: log::debug("Asset `{}` not found; fallback to {}/index.html", name, name); break;
    case 3: log::debug("Asset `{}` not found; fallback to index.html", name); break;
    default: break;
  }
}

Asset make_asset(const AssetStore& store, std::string_view key, std::string_view name,
                 std::string bytes) {
  Asset asset;
  if (key.ends_with(".html")) {
    // Documents are served as valid UTF-8 text; a policy, if any, comes with them.
    asset.bytes = utf8_lossy(bytes);
    asset.content_security_policy = store.content_security_policy();
  } else {
    asset.bytes = std::move(bytes);
  }
  // The type follows what was asked for, not the fallback that answered.
  asset.mime_type = std::string(choose_mime(asset.bytes, name));
  return asset;
}

}  // namespace

Result<Asset> lookup(const AssetStore& store, std::string_view path) {
  const std::string name = asset_name(path);
  const std::array<std::string, 4> candidates{name, name + ".html", name + "/index.html",
                                              "index.html"};
  for (std::size_t attempt = 0; attempt < candidates.size(); ++attempt) {
    log_fallback(attempt, name);
    const std::string key = key_for(candidates[attempt]);
    const auto stored = store.table().find(key);
    if (!stored) continue;
    // A stream that does not decode is as good as absent.
    auto bytes = brotli_decompress(*stored);
    if (!bytes) continue;
    return make_asset(store, key, name, std::move(*bytes));
  }
  log::error("asset not found: {}", name);
  return make_error(fmt::format("asset not found: {}", name));
}

}  // namespace capsule::assets
