/*
 * Pins down how a request path becomes an asset: decoding, the order of fallbacks, the media type,
 * UTF-8 repair, the policy and the final failure. Most tests build a small store of compressed
 * entries and compare what `lookup` returns. The fallback tests also capture the log, since its
 * debug lines show which candidates were passed over and in what order.
 */
#include "assets/asset_store.hpp"

#include <gtest/gtest.h>

#include "tests/unit/assets/test_support.hpp"

namespace capsule::assets {
namespace {

using testing::brotli_compress;
using testing::LogCapture;

constexpr std::string_view kRoot = "<!DOCTYPE html><title>root</title>";

AssetTable site_table() {
  return AssetTable{
      {"/index.html", brotli_compress(kRoot)},
      {"/guide.html", brotli_compress("<html>guide")},
      {"/guide/index.html", brotli_compress("<html>guide index")},
      {"/docs/index.html", brotli_compress("<html>docs")},
      {"/app.js", brotli_compress("console.log(1);")},
      {"/broken.html", "not a brotli stream"},
  };
}

// The lines expected after `misses` failed candidates, at most 3. For "docs" and 2 they name
// docs.html and docs/index.html; 0 gives an empty list.
std::vector<std::string> fallback_lines(const std::string& name, std::size_t misses) {
  const std::vector<std::string> all = {
      "Asset `" + name + "` not found; fallback to " + name + ".html",
      "Asset `" + name + "` not found; fallback to " + name + "/index.html",
      "Asset `" + name + "` not found; fallback to index.html",
  };
  return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(misses)};
}

// Drops other levels, so only the fallback trail is compared.
std::vector<std::string> debug_lines(const LogCapture& capture) {
  std::vector<std::string> lines;
  for (const auto& [level, line] : capture.lines()) {
    if (level == log::Level::debug) lines.push_back(line);
  }
  return lines;
}

// `misses` counts the candidates that failed before one answered. "/docs" fails as docs and
// docs.html and is served from docs/index.html, so 2. "/broken" fails as itself, as the corrupt
// broken.html and as broken/index.html, so 3, and gets the root page.
TEST(Lookup, TriesThePathThenHtmlThenIndexThenTheRoot) {
  struct Case {
    const char* path;
    std::string name;  // the decoded name the fallback lines mention
    std::size_t misses;
    std::string_view body;
  } cases[] = {
      {"/guide.html", "guide.html", 0, "<html>guide"},
      {"/guide", "guide", 1, "<html>guide"},
      {"/guide/", "guide", 1, "<html>guide"},
      {"/guide/index", "guide/index", 1, "<html>guide index"},
      {"/docs", "docs", 2, "<html>docs"},
      {"/%64ocs/", "docs", 2, "<html>docs"},
      // Only one leading "/" goes; the rest is already a key.
      {"//docs/index.html", "/docs/index.html", 0, "<html>docs"},
      {"/nothing", "nothing", 3, kRoot},
      {"", "index.html", 0, kRoot},
      {"/", "index.html", 0, kRoot},
      // A corrupt stream is passed over like a missing one.
      {"/broken", "broken", 3, kRoot},
      {"/app.js", "app.js", 0, "console.log(1);"},
  };
  const AssetStore store{site_table()};
  for (const auto& c : cases) {
    // A fresh capture for each case keeps the lines of earlier lookups out of the comparison.
    const LogCapture capture;
    const auto asset = lookup(store, c.path);
    ASSERT_TRUE(asset.ok()) << c.path;
    EXPECT_EQ(asset->bytes, c.body) << c.path;
    EXPECT_EQ(debug_lines(capture), fallback_lines(c.name, c.misses)) << c.path;
  }
}

TEST(Lookup, TypeFollowsTheRequestedPathNotTheFallback) {
  // With one entry, every other path falls back to it. Its body is CSS text, yet "/" is still
  // expected as text/html, so the content does not decide the type either.
  const AssetStore store{AssetTable{{"/index.html", brotli_compress("body { color: red }")}}};
  const struct {
    const char* path;
    const char* mime;
  } cases[] = {
      {"/", "text/html"},
      {"/site.css", "text/css"},
      {"/data.json", "application/json"},
      {"/notes", "text/html"},
  };
  for (const auto& c : cases) {
    const auto asset = lookup(store, c.path);
    ASSERT_TRUE(asset.ok()) << c.path;
    EXPECT_EQ(asset->mime_type, c.mime) << c.path;
  }
}

TEST(Lookup, HtmlDocumentsComeBackAsValidUtf8AndOtherBytesUntouched) {
  // 0xFF and a lone 0xC0 are invalid in UTF-8, so any repair of this blob would change its bytes.
  const std::string raw = "\xFF\x01raw\xC0";
  const AssetStore store{AssetTable{
      {"/index.html", brotli_compress("<html>\xFF</html>")},
      {"/blob.bin", brotli_compress(raw)},
  }};
  const auto page = lookup(store, "/index.html");
  ASSERT_TRUE(page.ok());
  // The stray 0xFF becomes U+FFFD, three bytes in UTF-8.
  EXPECT_EQ(page->bytes, "<html>\xEF\xBF\xBD</html>");

  const auto blob = lookup(store, "/blob.bin");
  ASSERT_TRUE(blob.ok());
  EXPECT_EQ(blob->bytes, raw);
  EXPECT_EQ(blob->mime_type, "application/octet-stream");
}

TEST(Lookup, ConfiguredPolicyComesWithHtmlDocumentsOnly) {
  const AssetStore store{site_table(), "default-src 'self'"};
  // Served from guide.html, so the policy also comes with a page reached by fallback.
  const auto page = lookup(store, "/guide");
  ASSERT_TRUE(page.ok());
  EXPECT_EQ(page->content_security_policy, "default-src 'self'");
  const auto script = lookup(store, "/app.js");
  ASSERT_TRUE(script.ok());
  EXPECT_FALSE(script->content_security_policy.has_value());
}

TEST(Lookup, FailsWithTheDecodedNameWhenNothingAnswers) {
  const AssetStore store{AssetTable{
      {"/index.html", "corrupt"},
      {"/other.html", brotli_compress("<html>")},
  }};
  const LogCapture capture;
  const auto asset = lookup(store, "/a%FF/b/");
  ASSERT_FALSE(asset.ok());
  // The outer slashes are gone, and %FF, decoded to an invalid byte, has become U+FFFD.
  const std::string name = "a\xEF\xBF\xBD/b";
  EXPECT_EQ(asset.error().message, "asset not found: " + name);

  // The whole log is compared in order: three fallback lines, then a single error with the same
  // text as the returned one.
  std::vector<LogCapture::Line> expected;
  for (auto& line : fallback_lines(name, 3)) expected.emplace_back(log::Level::debug, line);
  expected.emplace_back(log::Level::error, "asset not found: " + name);
  EXPECT_EQ(capture.lines(), expected);
}

}  // namespace
}  // namespace capsule::assets
