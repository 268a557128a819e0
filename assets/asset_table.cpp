/*
 * Builds the map of compiled-in brotli streams on the first call and hands out views of its
 * values, which last as long as the table.
 */
#include "assets/asset_table.hpp"

#include "index_html_br.hpp"

namespace capsule::assets {

std::optional<std::string_view> AssetTable::find(std::string_view key) const {
  const auto entry = entries_.find(key);
  if (entry == entries_.end()) return std::nullopt;
  return entry->second;
}

const AssetTable& embedded_assets() {
  static const AssetTable table{
      {"/index.html", std::string(capsule::embedded::index_html_br)},
  };
  return table;
}

}  // namespace capsule::assets
