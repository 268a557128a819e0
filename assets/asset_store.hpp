#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "assets/asset_table.hpp"
#include "base/result.hpp"

namespace capsule::assets {

struct Asset {
  std::string bytes;
  std::string mime_type;
  // Value of the Content-Security-Policy header, for documents served under a policy.
  std::optional<std::string> content_security_policy;
};

// The assets the application serves: a table and the content-security policy (if any) that
// applies to its HTML documents. Immutable, so lookups may run on any thread.
class AssetStore {
 public:
  explicit AssetStore(AssetTable table,
                      std::optional<std::string> content_security_policy = std::nullopt)
      : table_(std::move(table)), content_security_policy_(std::move(content_security_policy)) {}

  const AssetTable& table() const noexcept { return table_; }
  const std::optional<std::string>& content_security_policy() const noexcept {
    return content_security_policy_;
  }

 private:
  AssetTable table_;
  std::optional<std::string> content_security_policy_;
};

// Finds the asset for a request path (still percent-encoded), falling back to "<path>.html",
// "<path>/index.html" and "index.html"; fails with "asset not found: <path>".
Result<Asset> lookup(const AssetStore& store, std::string_view path);

}  // namespace capsule::assets
