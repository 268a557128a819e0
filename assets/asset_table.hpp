#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace capsule::assets {

// Read-only map from asset key (always beginning with "/") to the brotli stream stored for it.
class AssetTable {
 public:
  AssetTable(std::initializer_list<std::pair<const std::string, std::string>> entries)
      : entries_(entries) {}

  std::optional<std::string_view> find(std::string_view key) const;
  std::size_t size() const noexcept { return entries_.size(); }

 private:
  std::map<std::string, std::string, std::less<>> entries_;
};

// The table compiled into the program: "/index.html" only.
const AssetTable& embedded_assets();

}  // namespace capsule::assets
