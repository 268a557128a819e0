/*
 * Checks decompression in both directions: compressed texts must come back unchanged, and damaged
 * input must give no value.
 */
#include "assets/brotli_stream.hpp"

#include <gtest/gtest.h>

#include "tests/unit/assets/test_support.hpp"

namespace capsule::assets {
namespace {

using testing::brotli_compress;

TEST(BrotliDecompress, RestoresWhatTheEncoderCompressed) {
  std::string large;
  // Grows past 1 MiB, so the output is far larger than the other two texts.
  for (int i = 0; large.size() < (1u << 20); ++i) large += "line " + std::to_string(i) + "\n";
  for (const std::string& text : {std::string(), std::string("云舟纪事"), large}) {
    const auto decoded = brotli_decompress(brotli_compress(text));
    ASSERT_TRUE(decoded.has_value()) << text.size();
    EXPECT_EQ(*decoded, text);
  }
}

TEST(BrotliDecompress, RejectsStreamsThatAreNotWhole) {
  const std::string stream = brotli_compress("<!DOCTYPE html><html><body>hello</body></html>");
  // Ensures that half the stream is neither empty nor whole, so the truncated case differs from
  // the empty one.
  ASSERT_GT(stream.size(), 4u);
  const std::string cases[] = {
      "",
      stream.substr(0, stream.size() / 2),
      stream + "x",
      "plain text, not a stream",
  };
  for (const auto& input : cases) EXPECT_FALSE(brotli_decompress(input)) << input.size();
}

}  // namespace
}  // namespace capsule::assets
