// Writing a reply's JSON value: the bridge's writer against nlohmann's dump(), on the payload
// sweep's shape (an array of 60-character strings) and on a record of mixed values.
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "plugin_api/json_text.hpp"

namespace {

using nlohmann::json;

// Each element takes 63 bytes of JSON text: 60 characters, two quotes and a comma. The loop stops
// once that estimate reaches `size`, so 1 << 20 bytes gives 16645 strings, and a size of 0 gives
// an empty array.
json strings_of_size(std::size_t size) {
  json array = json::array();
  for (std::size_t i = 0; i * 63 < size; ++i) array.push_back(std::string(60, '0' + i % 10));
  return array;
}

json records(std::size_t count) {
  json array = json::array();
  for (std::size_t i = 0; i < count; ++i) {
    // The outer list becomes an object because each of its elements is a pair that starts with a
    // string; the value of "tags" holds two plain strings, so it stays an array.
    array.push_back({{"id", i},
                     {"title", "\xE4\xBA\x91\xE8\x88\x9F\xE7\xBA\xAA\xE4\xBA\x8B #" +
                                   std::to_string(i)},
                     {"opened", i % 3 == 0},
                     {"score", 0.25 * static_cast<double>(i)},
                     {"note", "line one\nline \"two\""},
                     {"tags", {"capsule", "letter"}}});
  }
  return array;
}

const json& sweep_strings() {
  // Built on the first call and then shared by both benchmarks, which fetch it before their timed
  // loop.
  static const json value = strings_of_size(1 << 20);
  return value;
}

const json& some_records() {
  static const json value = records(8000);
  return value;
}

void BM_WriteJson(benchmark::State& state, const json& (*payload)()) {
  const json& value = payload();
  std::size_t bytes = 0;
  // Summing the sizes uses each result and gives the total over all iterations that
  // SetBytesProcessed expects.
  for (auto _ : state) bytes += capsule::bridge::write_json(value).size();
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK_CAPTURE(BM_WriteJson, strings, sweep_strings);
BENCHMARK_CAPTURE(BM_WriteJson, records, some_records);

void BM_Dump(benchmark::State& state, const json& (*payload)()) {
  const json& value = payload();
  std::size_t bytes = 0;
  for (auto _ : state) bytes += value.dump().size();
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK_CAPTURE(BM_Dump, strings, sweep_strings);
BENCHMARK_CAPTURE(BM_Dump, records, some_records);

}  // namespace
