// Paths of the shell scheme: the request URL a page asks for, and the lookup with its
// fallbacks in a table of a few assets (one whose stream does not decode).
#include <cstddef>
#include <cstdint>
#include <string>

#include "assets/asset_store.hpp"
#include "assets/shell_scheme.hpp"
#include "fuzz/fuzz_check.hpp"

namespace {

const capsule::assets::AssetStore& store() {
  using capsule::assets::AssetTable;
  const auto page = capsule::assets::embedded_assets().find("/index.html");
  CAPSULE_FUZZ_CHECK(page.has_value());
  const std::string html(*page);
  static const capsule::assets::AssetStore assets(
      AssetTable{{"/index.html", html},
                 {"/docs/index.html", html},
                 {"/about.html", html},
                 {"/app.js", html},
                 {"/naïve name.css", html},
                 {"/broken.bin", "not a brotli stream"}},
      "default-src 'self'");
  return assets;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace capsule;
  const std::string input(reinterpret_cast<const char*>(data), size);
  if (auto asset = assets::lookup(store(), input)) CAPSULE_FUZZ_CHECK(!asset->mime_type.empty());

  HttpRequest request;
  request.method = "GET";
  request.url = input;
  const HttpResponse response = assets::serve_shell_request(store(), request, "shell://localhost");
  CAPSULE_FUZZ_CHECK(response.status == 200 || response.status == 500);
  CAPSULE_FUZZ_CHECK(response.headers.get("Access-Control-Allow-Origin") == "shell://localhost");
  return 0;
}
