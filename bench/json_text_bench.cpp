// Writing a reply's JSON: the bridge's writers, of a view of the call's document and of a
// value, against nlohmann's dump(), on the payload sweep's shape (an array of 60-character
// strings) and on records of mixed values; and a whole echo, from the page's text to the
// reply's, the bridge's way against the reader's.
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "host/bridge/page_json.hpp"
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
  for (auto _ : state) bytes += capsule::plugin_api::write_json(value).size();
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK_CAPTURE(BM_WriteJson, strings, sweep_strings);
BENCHMARK_CAPTURE(BM_WriteJson, records, some_records);

void BM_ViewToJson(benchmark::State& state, const json& (*payload)()) {
  const auto document = capsule::host::bridge::parse_page_json(payload().dump());
  std::size_t bytes = 0;
  for (auto _ : state) bytes += document->value().to_json().size();
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK_CAPTURE(BM_ViewToJson, strings, sweep_strings);
BENCHMARK_CAPTURE(BM_ViewToJson, records, some_records);

// The echo command's work on its argument: parsed into the call's document, its member written
// back; and the same with nlohmann's reader and dump(). Each gives the reply's size.
std::size_t echo_through_the_document(const std::string& text) {
  const auto document = capsule::host::bridge::parse_page_json(text);
  return document->value().member("value")->to_json().size();
}

std::size_t echo_through_the_reader(const std::string& text) {
  return json::parse(text)["value"].dump().size();
}

void BM_Echo(benchmark::State& state, const json& (*payload)(),
             std::size_t (*echo)(const std::string&)) {
  const std::string text = json{{"value", payload()}}.dump();
  std::size_t bytes = 0;
  for (auto _ : state) bytes += echo(text);
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK_CAPTURE(BM_Echo, document_strings, sweep_strings, echo_through_the_document);
BENCHMARK_CAPTURE(BM_Echo, document_records, some_records, echo_through_the_document);
BENCHMARK_CAPTURE(BM_Echo, reader_strings, sweep_strings, echo_through_the_reader);
BENCHMARK_CAPTURE(BM_Echo, reader_records, some_records, echo_through_the_reader);

void BM_Dump(benchmark::State& state, const json& (*payload)()) {
  const json& value = payload();
  std::size_t bytes = 0;
  for (auto _ : state) bytes += value.dump().size();
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK_CAPTURE(BM_Dump, strings, sweep_strings);
BENCHMARK_CAPTURE(BM_Dump, records, some_records);

}  // namespace
