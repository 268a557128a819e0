#include "assets/shell_scheme.hpp"

#include <gtest/gtest.h>

#include "tests/unit/assets/test_support.hpp"

namespace capsule::assets {
namespace {

using testing::brotli_compress;
using testing::LogCapture;

// Must equal the embedded index page byte for byte, including the final newline; a change to that
// page needs the same change here.
constexpr std::string_view kDocument =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>云舟纪事</title></head>"
    "<body></body></html>\n";
constexpr std::string_view kOrigin = "https://capsule.keplow.com";

HttpRequest get(std::string url) { return HttpRequest{"GET", std::move(url), {}, {}}; }

// A URL with another scheme or host gives an empty path, the same as the bare origin. Percent
// escapes are left as they are at this stage.
TEST(RequestPath, KeepsWhatFollowsTheLocalOriginUpToQueryOrFragment) {
  const struct {
    const char* url;
    const char* path;
  } cases[] = {
      {"shell://localhost", ""},
      {"shell://localhost/", "/"},
      {"shell://localhost/a/b.css?v=1#top", "/a/b.css"},
      {"shell://localhost/a#f?x", "/a"},
      {"shell://localhost?q=/x", ""},
      {"shell://localhost/%2e%2E/x", "/%2e%2E/x"},
      {"shell://other/a", ""},
      {"http://localhost/a", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(request_path(c.url), c.path) << c.url;
}

// Every URL gets the embedded page; the fallback lines tell which try found it.
TEST(ServeShellRequest, AnswersEveryPathWithThePage) {
  const struct {
    const char* url;
    const char* name;
    // Number of fallback lines logged before a lookup succeeds. "index" logs one, since
    // "index.html" exists; "style.css" logs three before the root page answers.
    std::size_t misses;
  } cases[] = {
      {"shell://localhost", "index.html", 0},
      {"shell://localhost/", "index.html", 0},
      {"shell://localhost/index.html", "index.html", 0},
      {"shell://localhost/index", "index", 1},
      {"shell://localhost/index.html/", "index.html", 0},
      {"shell://localhost/index%2Ehtml", "index.html", 0},
      {"shell://localhost/style.css?v=2#top", "style.css", 3},
      {"shell://other.host/style.css", "index.html", 0},
      {"shell://localhost/./index.html", "./index.html", 3},
      {"shell://localhost/a/../index.html", "a/../index.html", 3},
      {"shell://localhost/%2E%2E/index.html", "../index.html", 3},
      {"shell://localhost/%E4%BA/x", "\xEF\xBF\xBD/x", 3},
  };
  // Dot segments are not resolved: "%2E%2E/index.html" is decoded and then looked up literally as
  // "../index.html". An incomplete UTF-8 sequence such as %E4%BA becomes one U+FFFD.
  const AssetStore store{embedded_assets()};
  for (const auto& c : cases) {
    // Created anew for each row, so the count covers this request alone.
    const LogCapture capture;
    const HttpResponse response = serve_shell_request(store, get(c.url), kOrigin);
    EXPECT_EQ(response.status, 200) << c.url;
    EXPECT_EQ(response.headers.get("Content-Type"), "text/html") << c.url;
    EXPECT_EQ(response.headers.get("Access-Control-Allow-Origin"), kOrigin) << c.url;
    EXPECT_EQ(response.body, kDocument) << c.url;
    // An ASSERT, because front() below must not run on an empty list.
    ASSERT_EQ(capture.lines().size(), c.misses) << c.url;
    if (c.misses > 0) {
      EXPECT_EQ(capture.lines().front().second,
                fmt::format("Asset `{}` not found; fallback to {}.html", c.name, c.name))
          << c.url;
    }
  }
}

TEST(ServeShellRequest, IgnoresTheMethod) {
  const AssetStore store{embedded_assets()};
  for (const char* method : {"GET", "HEAD", "POST", "PUT", "DELETE", "OPTIONS"}) {
    const HttpRequest request{method, "shell://localhost/", {}, "ignored body"};
    const HttpResponse response = serve_shell_request(store, request, kOrigin);
    EXPECT_EQ(response.status, 200) << method;
    // Comparing the full list also shows that no policy header is sent when the store has none
    // configured.
    const std::vector<HttpHeaders::Entry> expected = {
        {"Access-Control-Allow-Origin", std::string(kOrigin)},
        {"Content-Type", "text/html"},
    };
    EXPECT_EQ(response.headers.entries(), expected) << method;
    EXPECT_EQ(response.body, kDocument) << method;
  }
}

// Cutting three bytes off the Brotli stream leaves the root page present but impossible to
// decompress, so the last fallback fails too. The error body names the asset that was requested,
// not the root page, and the origin header is still sent.
TEST(ServeShellRequest, CorruptRootPageIsAServerError) {
  const std::string stream = brotli_compress(kDocument);
  const AssetStore store{AssetTable{{"/index.html", stream.substr(0, stream.size() - 3)}}};
  const HttpResponse response =
      serve_shell_request(store, get("shell://localhost/missing"), "null");
  EXPECT_EQ(response.status, 500);
  const std::vector<HttpHeaders::Entry> expected = {
      {"Access-Control-Allow-Origin", "null"},
      {"Content-Type", "text/plain"},
  };
  EXPECT_EQ(response.headers.entries(), expected);
  EXPECT_EQ(response.body, "asset not found: missing");
}

// The store's second argument is sent unchanged as the Content-Security-Policy header.
TEST(ServeShellRequest, SendsAConfiguredPolicy) {
  const AssetStore store{AssetTable{{"/index.html", brotli_compress(kDocument)}},
                         "default-src 'none'"};
  const HttpResponse response = serve_shell_request(store, get("shell://localhost/"), kOrigin);
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.headers.get("Content-Security-Policy"), "default-src 'none'");
}

}  // namespace
}  // namespace capsule::assets
