// The URL parser, on its own and against a base (input "<base>\n<input>"). A URL's
// serialisation must parse back to the same URL.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/url.hpp"
#include "fuzz/fuzz_check.hpp"

namespace {

void check_round_trip(const capsule::Url& url) {
  const std::string href = url.href();
  auto again = capsule::parse_url(href);
  CAPSULE_FUZZ_CHECK(again.ok());
  CAPSULE_FUZZ_CHECK(again->href() == href);
  (void)url.origin();
  (void)url.pathname();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (auto url = capsule::parse_url(input)) check_round_trip(*url);

  const auto newline = input.find('\n');
  if (newline == std::string_view::npos) return 0;
  auto base = capsule::parse_url(input.substr(0, newline));
  if (!base) return 0;
  if (auto url = capsule::parse_url(input.substr(newline + 1), &*base)) check_round_trip(*url);
  return 0;
}
