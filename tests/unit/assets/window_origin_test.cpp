/*
 * Checks how a window's URL is turned into its origin string, from scheme, host and port alone.
 */
#include "assets/window_origin.hpp"

#include <gtest/gtest.h>

namespace capsule::assets {
namespace {

Url make_url(std::string scheme, std::optional<std::string> host,
             std::optional<std::uint16_t> port = std::nullopt) {
  Url url;
  url.scheme = std::move(scheme);
  url.host = std::move(host);
  url.port = port;
  url.path = {""};
  return url;
}

// A port appears only if the URL carries one; none is filled in from the scheme. The data, about
// and file rows give the opaque origin "null", and for data this holds even when a host is set.
TEST(WindowOrigin, SchemeHostAndOnlyAnExplicitPort) {
  const struct {
    Url url;
    const char* origin;
  } cases[] = {
      {make_url("https", "capsule.keplow.com"), "https://capsule.keplow.com"},
      {make_url("http", "127.0.0.1", 47615), "http://127.0.0.1:47615"},
      {make_url("http", "[::1]", 8080), "http://[::1]:8080"},
      {make_url("shell", "localhost"), "shell://localhost"},
      {make_url("data", std::nullopt), "null"},
      {make_url("data", "example.com"), "null"},
      {make_url("about", std::nullopt), "null"},
      {make_url("file", ""), "null"},
  };
  for (const auto& c : cases) EXPECT_EQ(window_origin(c.url), c.origin) << c.origin;
}

}  // namespace
}  // namespace capsule::assets
