/*
 * Checks the page built into the program: its table has a single entry, stored compressed, and a
 * lookup serves it as HTML without a policy.
 */
#include <gtest/gtest.h>

#include "assets/asset_store.hpp"
#include "assets/brotli_stream.hpp"

namespace capsule::assets {
namespace {

constexpr std::string_view kDocument =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>云舟纪事</title></head>"
    "<body></body></html>\n";

TEST(EmbeddedAssets, HoldOnlyTheCompressedPage) {
  const AssetTable& table = embedded_assets();
  EXPECT_EQ(table.size(), 1u);
  const auto stream = table.find("/index.html");
  ASSERT_TRUE(stream.has_value());
  EXPECT_NE(*stream, kDocument);
  // First WBITS bits 1,101 declare a window of 17 + 5 = 22 bits.
  ASSERT_FALSE(stream->empty());
  // Brotli reads bits from the lowest up, so the mask keeps the four that code the window size.
  EXPECT_EQ(static_cast<unsigned char>(stream->front()) & 0x0F, 0x0B);

  const auto decoded = brotli_decompress(*stream);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(*decoded, kDocument);
  // Bytes, not characters: each of the title's four characters takes three in UTF-8, and the final
  // newline counts.
  EXPECT_EQ(decoded->size(), 104u);
}

TEST(EmbeddedAssets, ServeThePageAsHtml) {
  const auto asset = lookup(AssetStore{embedded_assets()}, "/index.html");
  ASSERT_TRUE(asset.ok());
  EXPECT_EQ(asset->bytes, kDocument);
  EXPECT_EQ(asset->mime_type, "text/html");
  EXPECT_FALSE(asset->content_security_policy.has_value());
}

}  // namespace
}  // namespace capsule::assets
