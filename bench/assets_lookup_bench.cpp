#include <benchmark/benchmark.h>

#include "assets/asset_store.hpp"

namespace capsule::assets {
namespace {

// One lookup of the embedded page: decompression, text round trip and sniffing.
void BM_LookupIndex(benchmark::State& state) {
  const AssetStore store{embedded_assets()};
  for (auto _ : state) {
    auto asset = lookup(store, "/index.html");
    benchmark::DoNotOptimize(asset);
  }
}
BENCHMARK(BM_LookupIndex);

// A path that exists nowhere: three misses before the page.
void BM_LookupFallback(benchmark::State& state) {
  const AssetStore store{embedded_assets()};
  for (auto _ : state) {
    auto asset = lookup(store, "/app/settings%20page/");
    benchmark::DoNotOptimize(asset);
  }
}
BENCHMARK(BM_LookupFallback);

}  // namespace
}  // namespace capsule::assets
