/*
 * Times parse_url on three kinds of input and href() on a URL that is already parsed. The parsing
 * cases share one loop, which hands each result to DoNotOptimize so that the compiler cannot drop
 * the work.
 */
#include <benchmark/benchmark.h>

#include "base/url.hpp"

namespace {

void parse(benchmark::State& state, const char* input) {
  for (auto _ : state) {
    auto url = capsule::parse_url(input);
    benchmark::DoNotOptimize(url);
  }
}

void BM_ParseServiceAddress(benchmark::State& state) {
  parse(state, "https://capsule.keplow.com/");
}
BENCHMARK(BM_ParseServiceAddress);

void BM_ParseBridgeUrl(benchmark::State& state) {
  parse(state, "ipc://localhost/plugin%3Aevent%7Clisten");
}
BENCHMARK(BM_ParseBridgeUrl);

void BM_ParseInternationalHost(benchmark::State& state) {
  parse(state, "https://\xE4\xBE\x8B\xE3\x81\x88.\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88/");
}
BENCHMARK(BM_ParseInternationalHost);

void BM_Href(benchmark::State& state) {
  // Parsed once outside the loop, so only the serialisation is timed.
  const auto url = capsule::parse_url("https://user@capsule.keplow.com:8443/a/b?q=1#top");
  for (auto _ : state) benchmark::DoNotOptimize(url->href());
}
BENCHMARK(BM_Href);

}  // namespace
